/*
 * Paints one note row, taking the note from the view model's notes at the index's row and its
 * preview and date text from the index's model roles. Inside a padded content rect it stacks a
 * title line, a preview of up to two wrapped lines and a date line; in selection mode a check-mark
 * column comes first and pushes the rest right. sizeHint adds up the same heights, so any change
 * to the layout in paint must be matched there or rows will clip or leave gaps. The trash flag and
 * the clock come from the setters and only affect the countdown suffix on the date line.
 */
#include "Features/NoteList/Views/NoteRowDelegate.h"

#include "Features/NoteList/NoteListViewModel.h"
#include "Features/NoteList/TrashCountdown.h"
#include "Features/NoteList/Views/NoteListSymbol.h"
#include "Features/NoteList/Views/NoteRowStyle.h"
#include "Features/NoteList/Views/WrappedText.h"

#include <QPainter>

namespace mossleaf {

namespace {

constexpr int markSize = 16;
constexpr int markTop = 2;
constexpr int spacing = 8;
constexpr int previewLines = 2;

} // namespace

NoteRowDelegate::NoteRowDelegate(const NoteListViewModel *viewModel, QObject *parent)
    : QStyledItemDelegate(parent), m_viewModel(viewModel),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

void NoteRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    // The row is assumed to be in range of the view model's notes, so the list model and the view
    // model must hold the same rows in the same order.
    const NoteSummary &note = m_viewModel->notes().at(index.row());
    const NoteRowStyle style(option);
    painter->save();
    NoteRowStyle::paintBackground(painter, option);

    QRect content =
        option.rect.adjusted(NoteRowStyle::horizontalPadding, NoteRowStyle::verticalPadding,
                             -NoteRowStyle::horizontalPadding, -NoteRowStyle::verticalPadding);
    if (m_viewModel->isSelecting()) {
        const bool checked = m_viewModel->checkedNoteIDs().contains(note.id);
        const QRect mark(content.left(), content.top() + markTop, markSize, markSize);
        if (checked) {
            NoteListSymbol::paint(painter, mark, QStringLiteral("checkmark.circle.fill"),
                                  option.palette.color(QPalette::Highlight));
        } else {
            NoteListSymbol::paint(painter, mark, QStringLiteral("circle"), style.secondary);
        }
        // The text now starts after the mark and the gap, 16 + 8 = 24 px right of the padded edge.
        content.setLeft(mark.right() + 1 + spacing);
    }

    // Title line: SVG viewer symbol, title, favourite star at the end.
    const int titleHeight = style.headlineHeight();
    QRect titleRect(content.left(), content.top(), content.width(), titleHeight);
    if (note.kind == NoteKind::diagram) {
        // Two pixels smaller than the line, with the 1 px offset below, keeps the symbol centred
        // vertically.
        const int size = titleHeight - 2;
        NoteListSymbol::paint(painter, QRect(titleRect.left(), titleRect.top() + 1, size, size),
                              QStringLiteral("square.on.square"), style.secondary);
        titleRect.setLeft(titleRect.left() + size + 6);
    }
    if (note.isFavorite) {
        const int size = style.captionHeight() - 2;
        // The star sits flush with the right edge and is centred on the line: with a title line of
        // 17 px and a caption of 13 px, size is 11 and the top offset is 3.
        NoteListSymbol::paint(painter,
                              QRect(titleRect.right() - size + 1,
                                    titleRect.top() + (titleHeight - size) / 2, size, size),
                              QStringLiteral("star.fill"), QColor(0xF5, 0xB8, 0x00));
        // Narrowing the rect makes the elided title stop 6 px before the star instead of running
        // under it.
        titleRect.setRight(titleRect.right() - size - 6);
    }
    painter->setFont(style.headline);
    painter->setPen(style.primary);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(style.headline)
                          .elidedText(note.displayTitle(), Qt::ElideRight, titleRect.width()));

    // Preview, or its placeholder.
    const int previewTop = titleRect.bottom() + 1 + NoteRowStyle::lineSpacing;
    // Its height must equal previewLines times the subheadline line spacing used in sizeHint.
    const QRect previewRect(content.left(), previewTop, content.width(),
                            style.subheadlineHeight() * previewLines);
    QString preview = index.data(NoteSummaryListModel::PreviewRole).toString();
    // A note with no preview text still fills the two lines, with a fixed placeholder.
    if (preview.isEmpty())
        preview = QStringLiteral("추가 텍스트 없음");
    painter->setPen(style.secondary);
    WrappedText::draw(painter, previewRect, preview, style.subheadline, previewLines);

    // Date line, with the countdown in the trash.
    const QString date = dateLine(index);
    const QRect dateRect(content.left(), previewRect.bottom() + 1 + NoteRowStyle::lineSpacing,
                         content.width(), style.captionHeight());
    painter->setFont(style.caption);
    painter->setPen(style.tertiary);
    painter->drawText(
        dateRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(style.caption).elidedText(date, Qt::ElideRight, dateRect.width()));
    // Restores the painter state saved at the start, so the fonts and pens set here do not carry
    // over to the next row.
    painter->restore();
}

QString NoteRowDelegate::dateLine(const QModelIndex &index) const
{
    QString line = index.data(NoteSummaryListModel::DateRole).toString();
    const NoteSummary &note = m_viewModel->notes().at(index.row());
    // The countdown is added only when the delegate is in trash mode and the note has a deletion
    // time; it is counted from that time to the clock's current moment.
    if (m_isTrashMode && note.deletedAt) {
        const int days = TrashCountdown::daysUntilAutoDelete(*note.deletedAt, m_clock());
        line += QStringLiteral(" · %1일 후 자동 삭제").arg(days);
    }
    return line;
}

// The height does not depend on the index. With a 17 px headline, 15 px subheadline spacing and a
// 13 px caption it is 8 + 17 + 30 + 13 + 8 = 76.
QSize NoteRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const NoteRowStyle style(option);
    const int height = 2 * NoteRowStyle::verticalPadding + style.headlineHeight() +
                       style.subheadlineHeight() * previewLines + style.captionHeight() +
                       2 * NoteRowStyle::lineSpacing;
    return QSize(option.rect.width(), height);
}

} // namespace mossleaf
