#pragma once

#include "Features/Editor/Toolbar/NamedColor.h"

#include <QList>

namespace mossleaf {

// The two fixed palettes of the colour controls, in the order their grids show them.
class ColorPalettes
{
public:
    ColorPalettes() = delete;

    static const QList<NamedColor> &text();
    static const QList<NamedColor> &highlight();
};

} // namespace mossleaf
