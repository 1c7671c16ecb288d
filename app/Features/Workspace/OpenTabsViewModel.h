#pragma once

#include "Services/NoteUseCase.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// The notes one main window holds open as tabs, left to right, and the title of each tab. The
// active note is not kept here: it is the note list's selection, so the operations that move it
// take the active note in and hand the next one back.
class OpenTabsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QUuid> openNoteIDs READ openNoteIDs NOTIFY openNoteIDsChanged)
    Q_PROPERTY(QHash<QUuid, QString> titles READ titles NOTIFY titlesChanged)

public:
    explicit OpenTabsViewModel(const NoteUseCase &noteUseCase, QObject *parent = nullptr);

    // Each note at most once.
    const QList<QUuid> &openNoteIDs() const { return m_openNoteIDs; }
    // May lack a tab whose title was never loaded, and may hold one for a closed tab.
    const QHash<QUuid, QString> &titles() const { return m_titles; }

    // Adds the note as the rightmost tab unless it is open already; a given title replaces the
    // tab's title either way. Without a known title it is loaded from storage in the
    // background; a failed load leaves the tab without one.
    void open(const std::optional<QUuid> &noteID, const std::optional<QString> &title);
    // Only for an open tab.
    void updateTitle(const QUuid &noteID, const QString &title);
    // Returns the note to make active: the active note when another tab closes, else the tab
    // that took the closed one's place, or the new last tab, or none when no tab is left.
    std::optional<QUuid> close(const QUuid &noteID, const std::optional<QUuid> &activeNoteID);
    // A destination past either end moves the tab to that end.
    void moveTab(int source, int destination);
    // The tab offset places from the active one, wrapping around both ends; the first tab when
    // the active note has none.
    std::optional<QUuid> adjacentNoteID(const std::optional<QUuid> &activeNoteID, int offset) const;

Q_SIGNALS:
    // Emitted on every change, one per change.
    void openNoteIDsChanged();
    void titlesChanged();

private:
    void setTitle(const QUuid &noteID, const QString &title);
    void loadTitle(const QUuid &noteID);

    QList<QUuid> m_openNoteIDs;
    QHash<QUuid, QString> m_titles;
    const NoteUseCase m_noteUseCase;
};

} // namespace mossleaf
