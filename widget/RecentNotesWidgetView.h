#pragma once

#include "Foundation/Date.h"
#include "RecentNotesEntry.h"
#include "WidgetFamily.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <utility>

namespace mossleaf {

// The widget's content for one entry: a header with the title and, above the small size, the
// new-note button; under it a notice, the most recent note (small) or rows of notes. Where a
// press lands is answered by linkAt; the window opens the link.
class RecentNotesWidgetView : public QWidget
{
public:
    explicit RecentNotesWidgetView(QWidget *parent = nullptr);

    // Rebuilds the content; relative dates are taken against `now`.
    void setEntry(WidgetFamily family, const RecentNotesEntry &entry, Date now);

    WidgetFamily family() const { return m_family; }
    int noteLimit() const;
    // The small size opens its note wherever it is pressed.
    std::optional<QUrl> widgetURL() const;
    // The link under a point of this view, if any.
    std::optional<QUrl> linkAt(const QPoint &position) const;
    // The rows and the new-note button with their links, in layout order (rows first).
    const QList<std::pair<QWidget *, QUrl>> &links() const { return m_links; }

    // The title with the favourite star and its space in front.
    static QString titleText(const WidgetNoteSummary &note);
    static QString previewText(const WidgetNoteSummary &note);

private:
    QWidget *header();
    QWidget *content(Date now);
    QWidget *smallNote(const WidgetNoteSummary &note);
    QWidget *row(const WidgetNoteSummary &note, Date now);
    QWidget *titleView(const WidgetNoteSummary &note, const QFont &font, int maximumLines);

    WidgetFamily m_family = WidgetFamily::medium;
    RecentNotesEntry m_entry;
    QWidget *m_body = nullptr;
    QList<std::pair<QWidget *, QUrl>> m_links;
};

} // namespace mossleaf
