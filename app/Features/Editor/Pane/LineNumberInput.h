#pragma once

#include <QString>

#include <optional>

namespace mossleaf {

// Reads the go-to-line field: an optional sign and decimal digits within 64 bits, with tabs and
// space separators (not line breaks) around it.
class LineNumberInput
{
public:
    static std::optional<qint64> parse(const QString &input);

    LineNumberInput() = delete;
};

} // namespace mossleaf
