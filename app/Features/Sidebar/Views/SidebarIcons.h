#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace mossleaf {

// The sidebar's bundled line symbols, named like the symbols of the design ("folder", "tag",
// "note.text"), drawn in the given colour so they stay readable on light and dark palettes.
class SidebarIcons
{
public:
    SidebarIcons() = delete;

    // Names that match no bundled symbol fall back to "folder".
    static QIcon icon(const QString &symbolName, const QColor &color);
};

} // namespace mossleaf
