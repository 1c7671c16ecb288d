#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace mossleaf {

// The widget's type and colour roles, taken from the system font and the palette.
class WidgetStyle
{
public:
    enum class Font { headline, subheadline, caption, caption2, footnote };
    enum class Tone { primary, secondary, tertiary };

    // The headline is semibold; a caller makes another role bold or semibold itself.
    static QFont font(Font role);
    static QColor color(Tone tone, const QPalette &palette);
    static QColor favoriteColor();
};

} // namespace mossleaf
