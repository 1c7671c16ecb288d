/*
 * Drives the note list column. Each storage call goes to NoteListStore, and its future continues
 * on this object's thread to update the NoteSummaryListModel, the selection and the error text.
 * Loads and searches each carry a generation counter, and a continuation publishes only if no
 * later call of the same kind has started. Batch operations subtract the store's failedIDs from
 * the requested set before they remove or change listed notes, and they report failures through
 * handleError. setSelecting and setCheckedNoteIDs keep selection mode and the checked set in step
 * with the list model's check marks.
 */
#include "Features/NoteList/NoteListViewModel.h"

#include "Features/NoteList/NoteListStore.h"
#include "Features/NoteList/QtDebounceTimer.h"
#include "Features/NoteList/StorageNoteListStore.h"

#include <algorithm>

namespace mossleaf {

namespace {

// With 3 failed notes the count becomes 3, and the action text and the last error fill the other
// two slots.
QString batchFailureMessage(const QString &action, const NoteBatchOutcome &outcome)
{
    return QStringLiteral("%1개 메모를 %2 못했습니다: %3")
        .arg(outcome.failedIDs.size())
        .arg(action, outcome.lastErrorMessage);
}

// QSet iteration order is unspecified, so the store receives the ids in no particular order.
QList<QUuid> listOf(const QSet<QUuid> &ids)
{
    return QList<QUuid>(ids.cbegin(), ids.cend());
}

} // namespace

// Wires the storage-backed store and a Qt timer into the injectable constructor below.
NoteListViewModel::NoteListViewModel(NoteUseCase noteUseCase, TagUseCase tagUseCase,
                                     SearchUseCase searchUseCase, QObject *parent)
    : NoteListViewModel(std::make_unique<StorageNoteListStore>(std::move(noteUseCase),
                                                               std::move(tagUseCase),
                                                               std::move(searchUseCase)),
                        std::make_unique<QtDebounceTimer>(), parent)
{
}

NoteListViewModel::NoteListViewModel(std::unique_ptr<NoteListStore> store,
                                     std::unique_ptr<DebounceTimer> searchTimer, QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_searchTimer(std::move(searchTimer))
{
}

NoteListViewModel::~NoteListViewModel() = default;

// These setters emit their signal even when the value has not changed.
void NoteListViewModel::setSelectedNoteID(const std::optional<QUuid> &id)
{
    m_selectedNoteID = id;
    Q_EMIT selectedNoteIDChanged();
}

void NoteListViewModel::setErrorMessage(const std::optional<QString> &message)
{
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void NoteListViewModel::setSearchQuery(const QString &query)
{
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
}

void NoteListViewModel::setSearchFilters(const SearchFilters &filters)
{
    m_searchFilters = filters;
    Q_EMIT searchFiltersChanged();
}

bool NoteListViewModel::isSearching() const
{
    // A query of only spaces counts as not searching.
    return !m_searchQuery.trimmed().isEmpty();
}

QFuture<void> NoteListViewModel::load(const NoteListFilter &filter)
{
    m_currentFilter = filter;
    // Each load takes the next generation number, which its continuation checks later.
    const quint64 generation = ++m_loadGeneration;
    return m_store->notes(filter).then(
        this, [this, generation](const StorageOutcome<QList<NoteSummary>> &outcome) {
            // A later load owns the list now, and its filter may show other notes.
            if (generation != m_loadGeneration)
                return;
            if (outcome.succeeded()) {
                m_notes.reset(*outcome.value);
                // The selection survives only if the new list still holds it; otherwise it moves
                // to the first note, or to none for an empty list.
                const bool keepsSelection =
                    m_selectedNoteID && m_notes.indexOf(*m_selectedNoteID) != -1;
                if (!keepsSelection) {
                    setSelectedNoteID(notes().isEmpty() ? std::nullopt
                                                        : std::optional(notes().first().id));
                }
            } else {
                handleError(outcome.errorMessage);
            }
            // The newest load leaves selection mode and clears the checks, on success and on
            // failure alike.
            setSelecting(false);
            setCheckedNoteIDs({});
        });
}

QFuture<std::optional<QUuid>> NoteListViewModel::createNote(const std::optional<QUuid> &folderID)
{
    return create(folderID, NoteKind::text);
}

QFuture<std::optional<QUuid>>
NoteListViewModel::createSVGViewerNote(const std::optional<QUuid> &folderID)
{
    return create(folderID, NoteKind::diagram);
}

QFuture<std::optional<QUuid>> NoteListViewModel::create(const std::optional<QUuid> &folderID,
                                                        NoteKind kind)
{
    return m_store->createNote(folderID, kind)
        .then(this, [this](const StorageOutcome<NoteSummary> &outcome) -> std::optional<QUuid> {
            // A failure is reported and the future resolves to nullopt.
            if (!outcome.succeeded()) {
                handleError(outcome.errorMessage);
                return std::nullopt;
            }
            // The new note goes on top of the list and is selected, whatever the current filter.
            m_notes.prepend(*outcome.value);
            setSelectedNoteID(outcome.value->id);
            return outcome.value->id;
        });
}

void NoteListViewModel::replaceNote(const Note &note)
{
    // A row of -1 means the note is not listed, so nothing changes.
    const qsizetype row = m_notes.indexOf(note.id);
    if (row != -1)
        m_notes.replace(row, NoteSummary::of(note));
}

QFuture<void> NoteListViewModel::toggleFavorite(const NoteSummary &note)
{
    // The id is copied because the caller's summary may be gone when the continuation runs.
    const QUuid id = note.id;
    return m_store->setFavorite(id, !note.isFavorite)
        .then(this, [this, id](const StorageOutcome<std::monostate> &outcome) {
            if (!outcome.succeeded()) {
                handleError(outcome.errorMessage);
                return;
            }
            // The row is looked up again, because loads or removals may have changed the list
            // during the storage call.
            const qsizetype row = m_notes.indexOf(id);
            if (row == -1)
                return;
            NoteSummary changed = notes().at(row);
            // The listed copy's flag is flipped, not set from the argument.
            changed.isFavorite = !changed.isFavorite;
            m_notes.replace(row, changed);
        });
}

QFuture<void> NoteListViewModel::moveNotes(const QSet<QUuid> &ids,
                                           const std::optional<QUuid> &folderID)
{
    // An empty set makes no storage call and returns a future that is already finished.
    if (ids.isEmpty())
        return QtFuture::makeReadyFuture();
    return m_store->move(listOf(ids), folderID)
        .then(this, [this, ids, folderID](const NoteBatchOutcome &outcome) {
            // Only notes whose move succeeded change; failed ones stay as they were.
            const QSet<QUuid> moved = ids - outcome.failedIDs;
            // A note leaves the list only when a folder is shown and the target is another folder.
            // Viewing folder A and moving to B removes the notes. Moving to A, or any move under
            // another filter kind, updates folderID in place.
            const bool leavesList = m_currentFilter.kind() == NoteListFilter::Kind::folder &&
                                    m_currentFilter.id() != folderID;
            if (leavesList) {
                removeListed(moved);
            } else {
                m_notes.change(moved, [&folderID](NoteSummary &note) { note.folderID = folderID; });
            }
            if (!outcome.failedIDs.isEmpty())
                handleError(batchFailureMessage(QStringLiteral("옮기지"), outcome));
        });
}

void NoteListViewModel::handleError(const QString &message)
{
    setErrorMessage(message);
}

QFuture<void> NoteListViewModel::moveToTrash(const NoteSummary &note)
{
    // A single note goes through the batch call with one id.
    return removeWhenStored(note.id, m_store->moveToTrash({note.id}));
}

QFuture<void> NoteListViewModel::restore(const NoteSummary &note)
{
    return removeWhenStored(note.id, m_store->restoreFromTrash({note.id}));
}

QFuture<void> NoteListViewModel::removeWhenStored(const QUuid &id, QFuture<NoteBatchOutcome> stored)
{
    return stored.then(this, [this, id](const NoteBatchOutcome &outcome) {
        // On failure the note stays listed, and the error shows the store's last message without
        // the count format.
        if (!outcome.failedIDs.isEmpty()) {
            handleError(outcome.lastErrorMessage);
            return;
        }
        removeListed({id});
    });
}

QFuture<void> NoteListViewModel::deletePermanently(const NoteSummary &note)
{
    // The list overload removes the note and fires onTagsChanged; this wrapper only adds the error
    // report.
    return deletePermanently(QList<QUuid>{note.id})
        .then(this, [this](const NoteBatchOutcome &outcome) {
            if (!outcome.failedIDs.isEmpty())
                handleError(outcome.lastErrorMessage);
        });
}

QFuture<NoteBatchOutcome> NoteListViewModel::deletePermanently(const QList<QUuid> &ids)
{
    return m_store->deletePermanently(ids).then(this, [this, ids](const NoteBatchOutcome &outcome) {
        // Even after a partial failure, the notes that were deleted are removed. The outcome is
        // passed on so callers can report it.
        removeListed(QSet<QUuid>(ids.cbegin(), ids.cend()) - outcome.failedIDs);
        // onTagsChanged is optional and runs only when the store reports a removed tag.
        if (outcome.removedTag && onTagsChanged)
            onTagsChanged();
        return outcome;
    });
}

void NoteListViewModel::removeListed(const QSet<QUuid> &ids)
{
    m_notes.remove(ids);
    // Losing the selected note moves the selection to the first note left, or to none.
    if (m_selectedNoteID && ids.contains(*m_selectedNoteID))
        setSelectedNoteID(notes().isEmpty() ? std::nullopt : std::optional(notes().first().id));
}

void NoteListViewModel::toggleSelectionMode()
{
    setSelecting(!m_isSelecting);
    // Leaving selection mode clears the checks, so they do not come back on the next entry.
    if (!m_isSelecting)
        setCheckedNoteIDs({});
}

void NoteListViewModel::toggleChecked(const QUuid &id)
{
    QSet<QUuid> checked = m_checkedNoteIDs;
    // QSet::remove returns whether the id was there; an id that was absent is added instead.
    if (!checked.remove(id))
        checked.insert(id);
    setCheckedNoteIDs(checked);
}

void NoteListViewModel::selectAll()
{
    QSet<QUuid> all;
    all.reserve(notes().size());
    for (const NoteSummary &note : notes())
        all.insert(note.id);
    setCheckedNoteIDs(all);
}

void NoteListViewModel::clearChecked()
{
    setCheckedNoteIDs({});
}

QFuture<void> NoteListViewModel::deleteCheckedNotes(bool permanently)
{
    // The checked set is read now, so checks changed while storage runs do not alter this batch.
    const QList<QUuid> ids = listOf(m_checkedNoteIDs);
    if (ids.isEmpty())
        return QtFuture::makeReadyFuture();
    QFuture<NoteBatchOutcome> done;
    if (permanently) {
        done = deletePermanently(ids);
    } else {
        // Moving to the trash removes the moved notes the same way, but it never touches tags.
        done = m_store->moveToTrash(ids).then(this, [this, ids](const NoteBatchOutcome &outcome) {
            removeListed(QSet<QUuid>(ids.cbegin(), ids.cend()) - outcome.failedIDs);
            return outcome;
        });
    }
    return done.then(this, [this, permanently](const NoteBatchOutcome &outcome) {
        // Full success clears the checks and leaves selection mode.
        if (outcome.failedIDs.isEmpty()) {
            setCheckedNoteIDs({});
            setSelecting(false);
            return;
        }
        // Only the notes that are still there stay checked, so the user can try them again.
        if (m_isSelecting)
            setCheckedNoteIDs(outcome.failedIDs);
        // The action word follows the mode, so the message names trashing or permanent deletion.
        handleError(batchFailureMessage(permanently ? QStringLiteral("완전히 삭제하지")
                                                    : QStringLiteral("휴지통으로 옮기지"),
                                        outcome));
    });
}

void NoteListViewModel::runSearch()
{
    // Raising the generation first makes any search already running drop its result.
    const quint64 generation = ++m_searchGeneration;
    m_searchTimer->stop();
    if (!isSearching()) {
        // A blank query clears the results at once, with no delay and no storage call.
        m_searchResults.reset({}, QString());
        Q_EMIT searchResultsChanged();
        return;
    }
    // The query and filters are copied now, so edits during the delay start their own search
    // through the next runSearch.
    m_searchTimer->start(searchDelay, [this, generation, query = m_searchQuery,
                                       filters = m_searchFilters] {
        m_store->search(query, filters)
            .then(this, [this, generation, query](const StorageOutcome<QList<SearchHit>> &outcome) {
                // Overtaken while it ran: neither its hits nor its failure are news.
                if (generation != m_searchGeneration)
                    return;
                if (!outcome.succeeded()) {
                    handleError(outcome.errorMessage);
                    return;
                }
                m_searchResults.reset(*outcome.value, query);
                Q_EMIT searchResultsChanged();
                const QList<SearchHit> &hits = searchResults();
                // The selection stays if one of the new hits is that note; otherwise it moves to
                // the first hit, or to none when there are no hits.
                const bool keepsSelection =
                    m_selectedNoteID &&
                    std::any_of(hits.cbegin(), hits.cend(), [this](const SearchHit &hit) {
                        return hit.noteID == *m_selectedNoteID;
                    });
                if (!keepsSelection) {
                    setSelectedNoteID(hits.isEmpty() ? std::nullopt
                                                     : std::optional(hits.first().noteID));
                }
            });
    });
}

void NoteListViewModel::clearSearch()
{
    // Invalidates any search still running and stops the waiting one before the query and the
    // results are emptied.
    ++m_searchGeneration;
    m_searchTimer->stop();
    setSearchQuery(QString());
    m_searchResults.reset({}, QString());
    Q_EMIT searchResultsChanged();
}

void NoteListViewModel::setSelecting(bool isSelecting)
{
    m_isSelecting = isSelecting;
    // Check marks are shown only in selection mode; outside it the list shows none, even though
    // m_checkedNoteIDs keeps its value.
    m_notes.setCheckMarks(m_isSelecting ? std::optional(m_checkedNoteIDs) : std::nullopt);
    Q_EMIT isSelectingChanged();
}

void NoteListViewModel::setCheckedNoteIDs(const QSet<QUuid> &ids)
{
    m_checkedNoteIDs = ids;
    m_notes.setCheckMarks(m_isSelecting ? std::optional(m_checkedNoteIDs) : std::nullopt);
    Q_EMIT checkedNoteIDsChanged();
}

} // namespace mossleaf
