/*
 * Builds fonts and text colours for widget roles by scaling and weighting the application font,
 * and by fading the palette's window-text colour.
 */
#include "WidgetStyle.h"

#include <QGuiApplication>

namespace mossleaf {

QFont WidgetStyle::font(Font role)
{
    struct Role
    {
        double scale;
        QFont::Weight weight;
    };
    // A role not matched below keeps the application font's size at normal weight; caption at a
    // 10-point application font becomes 8.5 points.
    Role shape{1.0, QFont::Normal};
    switch (role) {
    case Font::headline:
        shape = {1.0, QFont::DemiBold};
        break;
    case Font::subheadline:
        shape = {0.92, QFont::Normal};
        break;
    case Font::caption:
        shape = {0.85, QFont::Normal};
        break;
    case Font::caption2:
        shape = {0.8, QFont::Normal};
        break;
    case Font::footnote:
        shape = {0.88, QFont::Normal};
        break;
    }
    QFont font = QGuiApplication::font();
    font.setPointSizeF(font.pointSizeF() * shape.scale);
    font.setWeight(shape.weight);
    return font;
}

QColor WidgetStyle::color(Tone tone, const QPalette &palette)
{
    // Tones differ only in alpha, so each tone keeps the palette's hue; tertiary shows at 42%
    // opacity.
    QColor color = palette.color(QPalette::WindowText);
    switch (tone) {
    case Tone::primary:
        break;
    case Tone::secondary:
        color.setAlphaF(0.62f);
        break;
    case Tone::tertiary:
        color.setAlphaF(0.42f);
        break;
    }
    return color;
}

QColor WidgetStyle::favoriteColor()
{
    return QColor(255, 204, 0);
}

} // namespace mossleaf
