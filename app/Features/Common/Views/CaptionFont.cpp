/*
 * Returns a copy of the font scaled to 85 % of its point size.
 */
#include "Features/Common/Views/CaptionFont.h"

namespace mossleaf {

QFont captionFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

} // namespace mossleaf
