/*
 * Draws text wrapped at word boundaries, or anywhere inside a word too long for the width, in at
 * most maximumLines lines spaced by the font's line spacing. When the laid-out lines end before
 * the text does, the last line is laid out again from the rest of the text elided on the right.
 * The format ranges are shifted to that line's start so highlights stay on the same characters.
 */
#include "Features/NoteList/Views/WrappedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace mossleaf {

void WrappedText::draw(QPainter *painter, const QRect &rect, const QString &text, const QFont &font,
                       int maximumLines, const QList<QTextLayout::FormatRange> &formats)
{
    QTextLayout layout(text, font, painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    const QFontMetrics metrics(font);
    qreal y = 0;
    // Lines are created one at a time so layout stops after maximumLines; a maximumLines of zero
    // or less draws nothing, and an invalid line means the text ran out first.
    for (int lineNumber = 0; lineNumber < maximumLines; ++lineNumber) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        y += metrics.lineSpacing();
    }
    layout.endLayout();

    const int lines = layout.lineCount();
    for (int index = 0; index < lines; ++index) {
        const QTextLine line = layout.lineAt(index);
        // Only the last line can be cut, and only when it ends before the end of the text.
        const bool cut = index == lines - 1 && line.textStart() + line.textLength() < text.size();
        if (!cut) {
            line.draw(painter, rect.topLeft());
            continue;
        }
        // The last shown line with the rest of the text elided onto it.
        const QString rest = text.mid(line.textStart());
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, rect.width());
        QTextLayout last(elided, font, painter->device());
        QList<QTextLayout::FormatRange> shifted;
        for (QTextLayout::FormatRange range : formats) {
            // Ranges are rebased on the line's start; for example, with the line at 40 and a range
            // at 35 of length 8, start becomes -5, and the range is kept as start 0, length 3,
            // covering characters 40 to 42. A range ending at or before 40 is dropped.
            range.start -= line.textStart();
            if (range.start + range.length > 0) {
                range.length += std::min(range.start, 0);
                range.start = std::max(range.start, 0);
                shifted.append(range);
            }
        }
        last.setFormats(shifted);
        last.beginLayout();
        QTextLine only = last.createLine();
        only.setLineWidth(rect.width());
        // The replacement takes the cut line's position, so it lands on the same row.
        only.setPosition(line.position());
        last.endLayout();
        only.draw(painter, rect.topLeft());
    }
}

} // namespace mossleaf
