/*
 * Keeps one window's open notes in tab order plus a title cache keyed by note. Opening appends the
 * note and, when no title is known, fetches it through StorageExecutor and fills it in when the
 * result arrives. Closing drops the note and its title, then works out which note should become
 * active. Moving and stepping between tabs work on positions in the same list. Each change to the
 * list or to the titles emits its own signal.
 */
#include "Features/Workspace/OpenTabsViewModel.h"

#include "Services/StorageExecutor.h"
#include "Storage/Note.h"

#include <QLoggingCategory>
#include <algorithm>

namespace mossleaf {

namespace {

// Warnings about title loads that fail are logged under this category.
Q_LOGGING_CATEGORY(workspaceLog, "com.mossleaf.app.workspace")

} // namespace

OpenTabsViewModel::OpenTabsViewModel(const NoteUseCase &noteUseCase, QObject *parent)
    : QObject(parent), m_noteUseCase(noteUseCase)
{
}

void OpenTabsViewModel::open(const std::optional<QUuid> &noteID,
                             const std::optional<QString> &title)
{
    if (!noteID)
        return;
    // The given title is stored before the duplicate check, so reopening an open tab still renames
    // it.
    if (title)
        setTitle(*noteID, *title);
    if (m_openNoteIDs.contains(*noteID))
        return;
    m_openNoteIDs.append(*noteID);
    Q_EMIT openNoteIDsChanged();
    // This skips the storage round trip when a title was passed in or kept from an earlier load.
    if (!m_titles.contains(*noteID))
        loadTitle(*noteID);
}

void OpenTabsViewModel::updateTitle(const QUuid &noteID, const QString &title)
{
    if (m_openNoteIDs.contains(noteID))
        setTitle(noteID, title);
}

std::optional<QUuid> OpenTabsViewModel::close(const QUuid &noteID,
                                              const std::optional<QUuid> &activeNoteID)
{
    const qsizetype index = m_openNoteIDs.indexOf(noteID);
    if (index < 0)
        return activeNoteID;
    m_openNoteIDs.removeAt(index);
    Q_EMIT openNoteIDsChanged();
    m_titles.remove(noteID);
    Q_EMIT titlesChanged();
    // A nullopt active note also differs from noteID, so closing a tab while nothing is active
    // hands nullopt back.
    if (activeNoteID != noteID)
        return activeNoteID;
    if (m_openNoteIDs.isEmpty())
        return std::nullopt;
    // With tabs [A,B,C], closing active B at index 1 leaves [A,C] and picks index min(1,1), which
    // is C. Closing active C at index 2 leaves [A,B] and picks min(2,1), which is B.
    return m_openNoteIDs.at(std::min(index, m_openNoteIDs.size() - 1));
}

void OpenTabsViewModel::moveTab(int source, int destination)
{
    const int count = int(m_openNoteIDs.size());
    if (source < 0 || source >= count)
        return;
    // With 3 tabs, destination 7 becomes 2 and -4 becomes 0.
    const int target = std::clamp(destination, 0, count - 1);
    if (target == source)
        return;
    // Observers see the list without the note between the two signals. Moving index 0 to 2 in
    // [A,B,C] takes A out to give [B,C], then inserts it at 2 to give [B,C,A].
    const QUuid noteID = m_openNoteIDs.takeAt(source);
    Q_EMIT openNoteIDsChanged();
    m_openNoteIDs.insert(target, noteID);
    Q_EMIT openNoteIDsChanged();
}

std::optional<QUuid> OpenTabsViewModel::adjacentNoteID(const std::optional<QUuid> &activeNoteID,
                                                       int offset) const
{
    if (m_openNoteIDs.isEmpty())
        return std::nullopt;
    const qsizetype index = activeNoteID ? m_openNoteIDs.indexOf(*activeNoteID) : -1;
    if (index < 0)
        return m_openNoteIDs.first();
    const qsizetype count = m_openNoteIDs.size();
    // The outer + count and % count make negative sums wrap. For index 0, offset -1 and count 3:
    // -1 % 3 is -1, plus 3 is 2, and 2 % 3 is 2, the last tab.
    return m_openNoteIDs.at(((index + offset) % count + count) % count);
}

void OpenTabsViewModel::setTitle(const QUuid &noteID, const QString &title)
{
    m_titles.insert(noteID, title);
    Q_EMIT titlesChanged();
}

void OpenTabsViewModel::loadTitle(const QUuid &noteID)
{
    // The use case is captured by copy, so the storage work does not reach into this object's
    // members.
    StorageExecutor::attempt([notes = m_noteUseCase, noteID] {
        return notes.note(noteID);
    }).then(this, [this, noteID](const StorageOutcome<std::optional<Note>> &outcome) {
        // On failure the tab simply stays without a title.
        if (!outcome.succeeded()) {
            qCWarning(workspaceLog)
                << "The title of a tab could not be loaded:" << outcome.errorMessage;
            return;
        }
        // A note closed meanwhile keeps its title, so reopening it shows one at once.
        if (const std::optional<Note> &note = *outcome.value)
            setTitle(noteID, note->displayTitle());
    });
}

} // namespace mossleaf
