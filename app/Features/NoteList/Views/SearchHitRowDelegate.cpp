/*
 * Paints one search-hit row: the note title from the display role, up to three wrapped snippet
 * lines with the matched text highlighted, and the date from the date role. It uses the same
 * NoteRowStyle padding, fonts and colours as note rows. sizeHint adds up the same heights that
 * paint lays out, so the two must change together. Snippets come from the model by row, so the
 * model must have a snippet for every row it reports.
 */
#include "Features/NoteList/Views/SearchHitRowDelegate.h"

#include "Features/NoteList/SearchHitListModel.h"
#include "Features/NoteList/Views/NoteRowStyle.h"
#include "Features/NoteList/Views/WrappedText.h"

#include <QPainter>

namespace mossleaf {

namespace {

// One line more than the note preview, so hit rows are one subheadline line spacing taller than
// note rows.
constexpr int snippetLines = 3;

} // namespace

SearchHitRowDelegate::SearchHitRowDelegate(const SearchHitListModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

void SearchHitRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const NoteRowStyle style(option);
    painter->save();
    NoteRowStyle::paintBackground(painter, option);
    const QRect content =
        option.rect.adjusted(NoteRowStyle::horizontalPadding, NoteRowStyle::verticalPadding,
                             -NoteRowStyle::horizontalPadding, -NoteRowStyle::verticalPadding);

    const QRect titleRect(content.left(), content.top(), content.width(), style.headlineHeight());
    painter->setFont(style.headline);
    painter->setPen(style.primary);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(style.headline)
                          .elidedText(index.data().toString(), Qt::ElideRight, titleRect.width()));

    const SearchSnippetBuilder::Snippet &snippet = m_model->snippet(index.row());
    QList<QTextLayout::FormatRange> highlight;
    // The highlight starts after the head and spans the match in the text from snippet.text().
    // With a 10-character head and a 3-character match it covers characters 10 to 12. An empty
    // match draws no highlight.
    if (!snippet.match.isEmpty())
        highlight.append({int(snippet.head.size()), int(snippet.match.size()),
                          SearchSnippetBuilder::highlightFormat()});
    // Its height, three subheadline line spacings, must match the term in sizeHint.
    const QRect snippetRect(content.left(), titleRect.bottom() + 1 + NoteRowStyle::lineSpacing,
                            content.width(), style.subheadlineHeight() * snippetLines);
    painter->setPen(style.secondary);
    WrappedText::draw(painter, snippetRect, snippet.text(), style.subheadline, snippetLines,
                      highlight);

    const QRect dateRect(content.left(), snippetRect.bottom() + 1 + NoteRowStyle::lineSpacing,
                         content.width(), style.captionHeight());
    painter->setFont(style.caption);
    painter->setPen(style.tertiary);
    painter->drawText(dateRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(SearchHitListModel::DateRole).toString());
    // Restores the painter state saved before the background fill.
    painter->restore();
}

// The same sum as for note rows, with three snippet lines instead of two preview lines.
QSize SearchHitRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const NoteRowStyle style(option);
    return QSize(option.rect.width(), 2 * NoteRowStyle::verticalPadding + style.headlineHeight() +
                                          style.subheadlineHeight() * snippetLines +
                                          style.captionHeight() + 2 * NoteRowStyle::lineSpacing);
}

} // namespace mossleaf
