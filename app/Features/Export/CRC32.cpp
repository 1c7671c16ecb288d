/*
 * Computes the ZIP CRC-32 by slicing-by-8. A set of eight 256-entry tables is built lazily and
 * shared. The checksum loop uses them to fold eight input bytes per step, then finishes the
 * leftover bytes one at a time. table() exposes the first table of the same set, which is the
 * ordinary byte table.
 */
#include "Features/Export/CRC32.h"

#include <bit>
#include <cstring>

namespace mossleaf {

namespace {

using Table = std::array<std::uint32_t, 256>;

// Eight tables, the first being the byte table, so eight bytes are folded per step
// ("slicing by 8"); a byte at a time would stay well under a gigabyte per second.
const std::array<Table, 8> &slices()
{
    // A function-local static is initialised exactly once, even when several threads call first at
    // the same time, so table() and checksum() always see the same fully built tables.
    static const std::array<Table, 8> shared = [] {
        std::array<Table, 8> tables{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i;
            // Eight shift-and-conditional-XOR steps give the reflected remainder of byte i.
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            tables[0][i] = value;
        }
        for (std::size_t slice = 1; slice < tables.size(); ++slice) {
            for (std::size_t i = 0; i < 256; ++i) {
                const std::uint32_t previous = tables[slice - 1][i];
                // Table k gives the effect of byte i followed by k zero bytes: one more byte of
                // shift, fed back through table 0.
                tables[slice][i] = (previous >> 8) ^ tables[0][previous & 0xFF];
            }
        }
        return tables;
    }();
    return shared;
}

} // namespace

const std::array<std::uint32_t, 256> &CRC32::table()
{
    return slices()[0];
}

std::uint32_t CRC32::checksum(QByteArrayView data)
{
    const std::array<Table, 8> &t = slices();
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    std::size_t remaining = std::size_t(data.size());
    std::uint32_t crc = 0xFFFFFFFFu;
    while (remaining >= 8) {
        std::uint32_t low;
        std::uint32_t high;
        // memcpy reads without any alignment requirement. On big-endian hosts the byte swap makes
        // low hold input bytes 0 to 3 with byte 0 in the least significant position.
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            low = __builtin_bswap32(low);
            high = __builtin_bswap32(high);
        }
        // Only the first four bytes absorb the running CRC. The oldest byte goes through t[7]
        // because seven more bytes follow it; the newest goes through t[0].
        low ^= crc;
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^
              t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
        bytes += 8;
        remaining -= 8;
    }
    // The 0 to 7 leftover bytes use the one-byte step. An empty input skips both loops and returns
    // ~0xFFFFFFFF, which is 0.
    while (remaining-- > 0)
        crc = t[0][(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace mossleaf
