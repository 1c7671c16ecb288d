/*
 * Paints one palette swatch as a 26-pixel filled circle with a faint rim, a check mark when it is
 * current, and a highlight ring when it has focus. The checked state changes only through
 * setCurrent, because nextCheckState is empty and a click does not toggle it.
 */
#include "Features/Editor/Toolbar/Views/ColorSwatchButton.h"

#include "Features/Editor/Toolbar/ColorHex.h"
#include "Features/Editor/Toolbar/Views/ToolTips.h"
#include "Features/Editor/Toolbar/Views/ToolbarIcons.h"

#include <QPainter>

namespace mossleaf {

ColorSwatchButton::ColorSwatchButton(const NamedColor &color, const QString &kindTitle,
                                     QWidget *parent)
    : QAbstractButton(parent), m_color(color)
{
    // Checkable, so that "current" is the checked state and is reported as checked to assistive
    // technology.
    setCheckable(true);
    setFixedSize(26, 26);
    setFocusPolicy(Qt::TabFocus);
    ToolTips::setToolTip(this, color.name);
    setAccessibleName(kindTitle + u' ' + color.name);
}

void ColorSwatchButton::setCurrent(bool current)
{
    // Checking the state first avoids a repaint and a toggled signal when nothing changes.
    if (current != isChecked()) {
        setChecked(current);
        update();
    }
}

QColor ColorSwatchButton::swatchColor() const
{
    // A hex that cannot be read paints as mid grey.
    return ColorHex::color(m_color.hex).value_or(QColor(128, 128, 128));
}

QColor ColorSwatchButton::checkMarkColor() const
{
    return ColorHex::isLightColor(m_color.hex) ? QColor(Qt::black) : QColor(Qt::white);
}

void ColorSwatchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, 26, 26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(swatchColor());
    painter.drawEllipse(circle);
    QColor border = palette().color(QPalette::WindowText);
    // The rim is the window-text colour at 20% opacity, so a swatch close to the background still
    // shows its edge.
    border.setAlphaF(0.2f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    if (isCurrent()) {
        const QIcon mark = ToolbarIcons::icon(QStringLiteral("checkmark"), checkMarkColor(), 12);
        // The 12-pixel mark is centred in the 26-pixel circle: (26 − 12) / 2 = 7.
        mark.paint(&painter, QRect(7, 7, 12, 12));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The focus ring is a 2-pixel pen inset by 1 pixel, so it stays inside the widget.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
}

} // namespace mossleaf
