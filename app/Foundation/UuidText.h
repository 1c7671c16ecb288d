#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// The one text form of identifiers in the database and in files: 36 characters, upper-case
// hexadecimal groups 8-4-4-4-12 joined by hyphens, no braces.
class UuidText
{
public:
    static QString toText(const QUuid &uuid);
    // Accepts either letter case; anything but the 36-character hyphenated form is no identifier.
    static std::optional<QUuid> fromText(QStringView text);
};

} // namespace mossleaf
