#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace mossleaf {

// Text rules the toolbar's derivations share.
class ToolbarText
{
public:
    ToolbarText() = delete;

    // Removes spaces, tabs and the other Unicode space separators at both ends; line breaks
    // stay.
    static QStringView trimSpaces(QStringView text);
    // An optional sign followed by ASCII digits only, within the signed 64-bit range.
    static std::optional<qint64> parseInteger(QStringView text);
};

} // namespace mossleaf
