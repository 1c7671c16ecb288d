/*
 * Builds a row's fonts and colours from its item option. The headline is bold, and the subheadline
 * and caption are scaled down from the option's font. The text colour follows the selected state,
 * with two fainter shades mixed toward the row background. The line heights it reports are what
 * both row delegates use for layout and size hints.
 */
#include "Features/NoteList/Views/NoteRowStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace mossleaf {

namespace {

// A per-channel linear mix in which an amount of 1 gives the colour and 0 gives the background.
// Black text at 0.7 on a white background gives 0.3 grey. The result is always opaque.
QColor blended(const QColor &color, const QColor &background, qreal amount)
{
    return QColor::fromRgbF(color.redF() * amount + background.redF() * (1 - amount),
                            color.greenF() * amount + background.greenF() * (1 - amount),
                            color.blueF() * amount + background.blueF() * (1 - amount));
}

} // namespace

NoteRowStyle::NoteRowStyle(const QStyleOptionViewItem &option)
    : headline(option.font), subheadline(option.font), caption(option.font)
{
    headline.setBold(true);
    // pointSizeF is -1 for a font sized in pixels, so the scale then falls back to 10, giving 9.3
    // and 8.2.
    const qreal base = option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 10;
    subheadline.setPointSizeF(base * 0.93);
    caption.setPointSizeF(base * 0.82);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
    const QPalette::ColorRole background = selected ? QPalette::Highlight : QPalette::Base;
    primary = option.palette.color(text);
    secondary = blended(primary, option.palette.color(background), 0.7);
    tertiary = blended(primary, option.palette.color(background), 0.5);
}

int NoteRowStyle::headlineHeight() const
{
    return QFontMetrics(headline).height();
}

int NoteRowStyle::subheadlineHeight() const
{
    // Line spacing includes the leading, which suits the multi-line preview and snippet blocks;
    // the single-line heights use height.
    return QFontMetrics(subheadline).lineSpacing();
}

int NoteRowStyle::captionHeight() const
{
    return QFontMetrics(caption).height();
}

void NoteRowStyle::paintBackground(QPainter *painter, const QStyleOptionViewItem &option)
{
    // Unselected rows are left unpainted, so the view's own background shows.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
}

} // namespace mossleaf
