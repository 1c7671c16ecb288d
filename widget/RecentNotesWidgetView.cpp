/*
 * Builds the widget's content anew for each entry and records, for each clickable child, the link
 * it opens. setEntry deletes the previous body and then calls header and content in that order.
 * header may append the new-note link, and content puts the note rows' links in front of it, so
 * m_links ends in layout order. linkAt maps a point to one of those links, except in the small
 * size, where the whole view opens the first note.
 */
#include "RecentNotesWidgetView.h"

#include "ElidedText.h"
#include "RelativeDateFormatter.h"
#include "Services/WidgetDeepLink.h"
#include "SymbolView.h"
#include "WidgetStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

constexpr int widgetMargin = 14;

// The font is taken by value, so the caller's font keeps its weight.
QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

// A limit of 0 lets a notice wrap over as many lines as it needs.
QWidget *notice(const QString &text)
{
    return new ElidedText(text, WidgetStyle::font(WidgetStyle::Font::footnote),
                          WidgetStyle::Tone::secondary, 0);
}

} // namespace

RecentNotesWidgetView::RecentNotesWidgetView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(widgetMargin, widgetMargin, widgetMargin, widgetMargin);
}

void RecentNotesWidgetView::setEntry(WidgetFamily family, const RecentNotesEntry &entry, Date now)
{
    m_family = family;
    m_entry = entry;
    // Cleared before header and content append to it, because the old pointers belong to the body
    // that is deleted next.
    m_links.clear();
    // Deleting the old body also deletes its child widgets and takes it out of the outer layout.
    // On the first call m_body is null and the delete does nothing.
    delete m_body;
    m_body = new QWidget(this);
    auto *stack = new QVBoxLayout(m_body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(header());
    stack->addWidget(content(now));
    stack->addStretch(1);
    // layout() is the QVBoxLayout made in the constructor, so each new body takes the old one's
    // place under the margins.
    layout()->addWidget(m_body);
}

int RecentNotesWidgetView::noteLimit() const
{
    return mossleaf::noteLimit(m_family);
}

std::optional<QUrl> RecentNotesWidgetView::widgetURL() const
{
    // Only the small size has a link for the whole view, and only when there is at least one note.
    if (m_family != WidgetFamily::small || !m_entry.notes || m_entry.notes->isEmpty())
        return std::nullopt;
    return WidgetDeepLink::openNoteURL(m_entry.notes->first().id);
}

std::optional<QUrl> RecentNotesWidgetView::linkAt(const QPoint &position) const
{
    if (m_family == WidgetFamily::small)
        return widgetURL();
    // Each linked widget's rectangle is mapped into this view's coordinates. The first match wins,
    // so a row is checked before the button.
    for (const auto &[widget, url] : m_links) {
        if (QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()).contains(position))
            return url;
    }
    return std::nullopt;
}

QString RecentNotesWidgetView::titleText(const WidgetNoteSummary &note)
{
    // The star and its space are two characters; titleView colours only the first.
    return note.isFavorite ? QStringLiteral("★ ") + note.title : note.title;
}

QString RecentNotesWidgetView::previewText(const WidgetNoteSummary &note)
{
    // An empty preview is replaced by a fixed text rather than left as an empty line.
    return note.preview.isEmpty() ? QStringLiteral("추가 텍스트 없음") : note.preview;
}

QWidget *RecentNotesWidgetView::header()
{
    auto *header = new QWidget;
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const QFont font = weighted(WidgetStyle::font(WidgetStyle::Font::caption), QFont::Bold);
    line->addWidget(new SymbolView(QStringLiteral("note.text"), font), 0, Qt::AlignVCenter);
    auto *title =
        new ElidedText(QStringLiteral("최근 메모"), font, WidgetStyle::Tone::secondary, 1);
    line->addWidget(title, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // Only the sizes above small get the new-note button and its link.
    if (m_family != WidgetFamily::small) {
        auto *newNote = new SymbolView(QStringLiteral("square.and.pencil"), font);
        line->addWidget(newNote, 0, Qt::AlignVCenter);
        m_links.append({newNote, WidgetDeepLink::newNoteURL()});
    }
    return header;
}

QWidget *RecentNotesWidgetView::content(Date now)
{
    // No snapshot and a snapshot without notes give different notices.
    if (!m_entry.notes)
        return notice(QStringLiteral("Mossleaf를 한 번 실행하면 최근 메모가 여기에 표시됩니다"));
    if (m_entry.notes->isEmpty())
        return notice(QStringLiteral("메모가 없습니다"));
    if (m_family == WidgetFamily::small)
        return smallNote(m_entry.notes->first());

    auto *list = new QWidget;
    auto *stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    // Rows come before the button in links(), in the order of the notes.
    QList<std::pair<QWidget *, QUrl>> rows;
    // mid takes at most noteLimit() notes from the front. For example, with 5 notes and a limit of
    // 3, only the first 3 get rows; with 2 notes, 2 rows.
    for (const WidgetNoteSummary &note : m_entry.notes->mid(0, noteLimit())) {
        QWidget *noteRow = row(note, now);
        stack->addWidget(noteRow);
        rows.append({noteRow, WidgetDeepLink::openNoteURL(note.id)});
    }
    // header ran before content, so m_links already holds the button; putting the rows in front
    // keeps the rows-first order.
    m_links = rows + m_links;
    return list;
}

QWidget *RecentNotesWidgetView::smallNote(const WidgetNoteSummary &note)
{
    auto *small = new QWidget;
    auto *stack = new QVBoxLayout(small);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    stack->addWidget(titleView(note, WidgetStyle::font(WidgetStyle::Font::headline), 2));
    stack->addWidget(new ElidedText(previewText(note),
                                    WidgetStyle::font(WidgetStyle::Font::caption),
                                    WidgetStyle::Tone::secondary, 4));
    return small;
}

QWidget *RecentNotesWidgetView::row(const WidgetNoteSummary &note, Date now)
{
    auto *row = new QWidget;
    auto *stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(1);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(4);
    titleLine->addWidget(
        titleView(note,
                  weighted(WidgetStyle::font(WidgetStyle::Font::subheadline), QFont::DemiBold), 1),
        0, Qt::AlignVCenter);
    // The expanding spacer pushes the date to the right end of the title line.
    titleLine->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *date = new ElidedText(RelativeDateFormatter::format(note.updatedAt, now),
                                WidgetStyle::font(WidgetStyle::Font::caption2),
                                WidgetStyle::Tone::tertiary, 0);
    // A fixed horizontal policy keeps the date at its hinted width while the title takes the space
    // that remains.
    date->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    titleLine->addWidget(date, 0, Qt::AlignVCenter);
    stack->addLayout(titleLine);
    stack->addWidget(
        new ElidedText(previewText(note), WidgetStyle::font(WidgetStyle::Font::caption),
                       WidgetStyle::Tone::secondary, m_family == WidgetFamily::large ? 2 : 1));
    return row;
}

QWidget *RecentNotesWidgetView::titleView(const WidgetNoteSummary &note, const QFont &font,
                                          int maximumLines)
{
    auto *title = new ElidedText(titleText(note), font, WidgetStyle::Tone::primary, maximumLines);
    // Length 1 colours only the star that titleText put first.
    if (note.isFavorite)
        title->setAccent(1, WidgetStyle::favoriteColor());
    return title;
}

} // namespace mossleaf
