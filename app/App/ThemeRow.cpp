/*
 * Paints a theme picker row left to right: the emoji in a larger font, a filled circle in the
 * accent colour, the theme title, and a check mark against the right edge when the row is chosen.
 * sizeHint adds up the same pieces and gaps, so the row asks for enough room to show them all. The
 * accent is the theme's own colour or, when it has none, the palette's highlight.
 */
#include "App/ThemeRow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace mossleaf {

namespace {

constexpr int spacing = 8;
// Side of the square the check mark is drawn in.
constexpr int checkSize = 12;

} // namespace

ThemeRow::ThemeRow(ColorTheme theme, QWidget *parent) : QAbstractButton(parent), m_theme(theme)
{
    setText(title(theme));
    setAccessibleName(title(theme));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ThemeRow::setChosen(bool chosen)
{
    // Repaints only on a real change.
    if (m_isChosen == chosen)
        return;
    m_isChosen = chosen;
    update();
}

QColor ThemeRow::accent() const
{
    return accentColor(m_theme).value_or(palette().color(QPalette::Highlight));
}

QFont ThemeRow::emojiFont() const
{
    QFont font = this->font();
    // Emoji are drawn at 1.4 times the text size, so a 10 pt font gives 14 pt emoji.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    return font;
}

QSize ThemeRow::sizeHint() const
{
    const QFontMetrics emojiMetrics(emojiFont());
    const QFontMetrics textMetrics(font());
    // Four gaps: after the emoji, after the circle, before the check mark, and one spare.
    const int width = emojiMetrics.horizontalAdvance(emoji(m_theme)) + circleDiameter +
                      textMetrics.horizontalAdvance(text()) + checkSize + 4 * spacing;
    // The taller of the two fonts plus 6 px of vertical room.
    return {width, qMax(emojiMetrics.height(), textMetrics.height()) + 6};
}

void ThemeRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    int x = 0;

    painter.setFont(emojiFont());
    const QString symbol = emoji(m_theme);
    const int emojiWidth = painter.fontMetrics().horizontalAdvance(symbol);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(x, 0, emojiWidth, area.height()), Qt::AlignVCenter, symbol);
    x += emojiWidth + spacing;

    // No outline, so the circle is only the accent fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent());
    painter.drawEllipse(
        QRectF(x, (area.height() - circleDiameter) / 2.0, circleDiameter, circleDiameter));
    x += circleDiameter + spacing;

    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The title stops short of the check mark's area and its gap, so a long title never runs under
    // the mark.
    painter.drawText(QRect(x, 0, area.width() - x - checkSize - spacing, area.height()),
                     Qt::AlignVCenter | Qt::TextSingleLine, text());

    if (m_isChosen) {
        // The check mark sits 2 px in from the right edge, centred vertically.
        const QRectF box(area.width() - checkSize - 2, (area.height() - checkSize) / 2.0, checkSize,
                         checkSize);
        QPainterPath check;
        check.moveTo(box.left(), box.center().y());
        // The low point lies 38% of the way across and 12% above the bottom; for a 12 px box that
        // is 4.56 px across and 1.44 px up.
        check.lineTo(box.left() + box.width() * 0.38, box.bottom() - box.height() * 0.12);
        check.lineTo(box.right(), box.top() + box.height() * 0.12);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    }
}

} // namespace mossleaf
