#pragma once

#include <QString>

namespace mossleaf {

// One palette entry: its Korean name and its #RRGGBB text, which is also its identity.
struct NamedColor
{
    QString name;
    QString hex;

    const QString &id() const { return hex; }

    bool operator==(const NamedColor &) const = default;
};

} // namespace mossleaf
