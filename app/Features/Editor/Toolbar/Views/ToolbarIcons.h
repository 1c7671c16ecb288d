#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace mossleaf {

// The toolbar's symbols, drawn from the bundled SVG files in one colour.
class ToolbarIcons
{
public:
    ToolbarIcons() = delete;

    // The symbol of that name in the colour, `size` device-independent pixels square; kept
    // once made.
    static QIcon icon(const QString &symbolName, const QColor &color, int size = 16);
};

} // namespace mossleaf
