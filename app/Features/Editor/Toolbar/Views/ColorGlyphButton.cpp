/*
 * Draws a colour control's main button by hand: a rounded glyph box with a bold letter, coloured
 * from the LastColorStore entry for its kind, followed by the kind's title in the caption font.
 * sizeHint and paintEvent use the same padding, glyph and spacing constants, so changing one of
 * them changes both the layout and the drawing. Hover and press tint the background, and the enter
 * and leave events force the repaint that shows this tint.
 */
#include "Features/Editor/Toolbar/Views/ColorGlyphButton.h"

#include "Features/Common/Views/CaptionFont.h"
#include "Features/Editor/Toolbar/ColorHex.h"
#include "Features/Editor/Toolbar/LastColorStore.h"

#include <QPainter>
#include <QPainterPath>

namespace mossleaf {

namespace {

constexpr int glyphWidth = 24;
constexpr int glyphHeight = 20;
constexpr int spacing = 4;
constexpr int padding = 3;

} // namespace

ColorGlyphButton::ColorGlyphButton(ColorSplitKind kind, LastColorStore &store, QWidget *parent)
    : QAbstractButton(parent), m_kind(kind), m_store(store)
{
    // Tab focus only, so a mouse click does not give the button focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

QColor ColorGlyphButton::lastColor() const
{
    // A stored text that does not parse as a colour falls back to the fixed QColor(255, 204, 0).
    return ColorHex::color(m_store.lastHex(m_kind)).value_or(QColor(255, 204, 0));
}

QColor ColorGlyphButton::glyphFillColor() const
{
    return m_kind == ColorSplitKind::highlight ? lastColor() : QColor(Qt::transparent);
}

QColor ColorGlyphButton::glyphLetterColor() const
{
    return m_kind == ColorSplitKind::text ? lastColor() : QColor(Qt::black);
}

QSize ColorGlyphButton::sizeHint() const
{
    const QFontMetrics metrics(captionFont(font()));
    const int titleWidth = metrics.horizontalAdvance(ColorSplitKindInfo::of(m_kind).title);
    // Width is 3 + 24 + 4 + title width + 3, so a title 40 px wide gives 74. Height is the taller
    // of the glyph and the caption line, plus 6.
    return QSize(padding + glyphWidth + spacing + titleWidth + padding,
                 std::max(glyphHeight, metrics.height()) + 2 * padding);
}

void ColorGlyphButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::ButtonText);
    if (underMouse() || isDown()) {
        QColor hover = primary;
        // The tint is the palette's button text colour at alpha 0.16 while pressed and 0.08 while
        // only hovered.
        hover.setAlphaF(isDown() ? 0.16f : 0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }

    // The glyph starts at the padding, matching sizeHint, and is centred vertically in the
    // button's current height.
    const QRectF glyph(padding, (height() - glyphHeight) / 2.0, glyphWidth, glyphHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyphFillColor());
    painter.drawRoundedRect(glyph, 5, 5);
    QColor border = primary;
    border.setAlphaF(0.25f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // The border is inset by half a pixel so its one-pixel line falls on whole pixels, and its
    // radius shrinks by the same amount.
    painter.drawRoundedRect(glyph.adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);

    QFont letterFont = font();
    letterFont.setPixelSize(12);
    letterFont.setBold(true);
    painter.setFont(letterFont);
    painter.setPen(glyphLetterColor());
    painter.drawText(glyph, Qt::AlignCenter, QStringLiteral("가"));

    painter.setFont(captionFont(font()));
    painter.setPen(primary);
    // The title gets the whole width left after the glyph and the spacing.
    const QRectF title(glyph.right() + spacing, 0, width() - glyph.right() - spacing, height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, ColorSplitKindInfo::of(m_kind).title);
}

void ColorGlyphButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // Repaints so the hover tint appears or goes away at once.
    update();
}

void ColorGlyphButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace mossleaf
