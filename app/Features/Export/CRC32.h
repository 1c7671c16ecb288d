#pragma once

#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace mossleaf {

// The checksum of the ZIP format (reflected polynomial 0xEDB88320, initial and final XOR
// 0xFFFFFFFF).
class CRC32
{
public:
    CRC32() = delete;

    // The 256 byte remainders; built once, on first use, by whichever thread comes first.
    static const std::array<std::uint32_t, 256> &table();
    static std::uint32_t checksum(QByteArrayView data);
};

} // namespace mossleaf
