#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace mossleaf {

// The bundled monochrome symbols ("xmark", "plus") drawn in a colour of the palette, so they
// follow light and dark appearance.
class SymbolIcon
{
public:
    SymbolIcon() = delete;

    // A square of the given side in device-independent pixels, sharp at the given pixel ratio.
    static QPixmap pixmap(const QString &name, int side, const QColor &color,
                          qreal devicePixelRatio);
};

} // namespace mossleaf
