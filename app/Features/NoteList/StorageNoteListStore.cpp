/*
 * Runs the note list's storage operations away from the caller and returns futures. Single-note
 * calls go through StorageExecutor::attempt and yield a StorageOutcome. Batch calls run on
 * StorageExecutor::pool() and gather failures per id into a NoteBatchOutcome instead of stopping
 * at the first one. The use cases are copied into each lambda and no lambda captures this, so the
 * queued work holds no reference to this object.
 */
#include "Features/NoteList/StorageNoteListStore.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>

namespace mossleaf {

namespace {

// Runs the step for every id, noting each failure and going on with the next.
NoteBatchOutcome eachNote(const QList<QUuid> &ids, const std::function<void(const QUuid &id)> &step)
{
    NoteBatchOutcome outcome;
    for (const QUuid &id : ids) {
        try {
            step(id);
        } catch (const std::exception &error) {
            outcome.failedIDs.insert(id);
            // Only the message of the last failure survives, because earlier ones are overwritten,
            // while every failed id is kept.
            outcome.lastErrorMessage = StorageExecutor::messageFor(error);
        }
    }
    return outcome;
}

// The same on the storage thread.
QFuture<NoteBatchOutcome> forEachNote(const QList<QUuid> &ids,
                                      std::function<void(const QUuid &id)> step)
{
    // ids and step are moved or copied into the task, so the caller may change its list after the
    // call.
    return QtConcurrent::run(StorageExecutor::pool(),
                             [ids, step = std::move(step)] { return eachNote(ids, step); });
}

} // namespace

StorageNoteListStore::StorageNoteListStore(NoteUseCase noteUseCase, TagUseCase tagUseCase,
                                           SearchUseCase searchUseCase)
    : m_noteUseCase(std::move(noteUseCase)), m_tagUseCase(std::move(tagUseCase)),
      m_searchUseCase(std::move(searchUseCase))
{
}

QFuture<StorageOutcome<QList<NoteSummary>>>
StorageNoteListStore::notes(const NoteListFilter &filter)
{
    // The filter is copied into the task, so later edits by the caller do not affect the query.
    return StorageExecutor::attempt(
        [notes = m_noteUseCase, filter] { return notes.noteSummaries(filter); });
}

QFuture<StorageOutcome<NoteSummary>>
StorageNoteListStore::createNote(const std::optional<QUuid> &folderID, NoteKind kind)
{
    return StorageExecutor::attempt([notes = m_noteUseCase, folderID, kind] {
        // Whichever kind of note is created, it is reduced to its summary for the list.
        return NoteSummary::of(kind == NoteKind::diagram ? notes.createDiagramNote(folderID)
                                                         : notes.createNote(folderID));
    });
}

QFuture<StorageOutcome<std::monostate>> StorageNoteListStore::setFavorite(const QUuid &id,
                                                                          bool isFavorite)
{
    return StorageExecutor::attempt(
        [notes = m_noteUseCase, id, isFavorite] { notes.setFavorite(id, isFavorite); });
}

QFuture<NoteBatchOutcome> StorageNoteListStore::move(const QList<QUuid> &ids,
                                                     const std::optional<QUuid> &folderID)
{
    return forEachNote(
        ids, [notes = m_noteUseCase, folderID](const QUuid &id) { notes.move(id, folderID); });
}

QFuture<NoteBatchOutcome> StorageNoteListStore::moveToTrash(const QList<QUuid> &ids)
{
    return forEachNote(ids, [notes = m_noteUseCase](const QUuid &id) { notes.moveToTrash(id); });
}

QFuture<NoteBatchOutcome> StorageNoteListStore::restoreFromTrash(const QList<QUuid> &ids)
{
    return forEachNote(ids,
                       [notes = m_noteUseCase](const QUuid &id) { notes.restoreFromTrash(id); });
}

QFuture<NoteBatchOutcome> StorageNoteListStore::deletePermanently(const QList<QUuid> &ids)
{
    return QtConcurrent::run(
        StorageExecutor::pool(), [notes = m_noteUseCase, tags = m_tagUseCase, ids] {
            // Read before the deletions, which take the notes' tag links with them.
            QSet<QUuid> affectedTagIDs;
            for (const QUuid &id : ids) {
                try {
                    // Example: deleting notes A and B, where both carry tag T and only B carries
                    // U, collects {T, U}, each once, because the set drops duplicates.
                    for (const Tag &tag : tags.tags(id))
                        affectedTagIDs.insert(tag.id);
                } catch (const std::exception &) {
                    // That note's tags are left alone; its deletion goes on.
                }
            }
            // Failures per note are recorded as in the other batches; the tag cleanup below runs
            // in any case.
            NoteBatchOutcome outcome =
                eachNote(ids, [&notes](const QUuid &id) { notes.deletePermanently(id); });
            for (const QUuid &tagID : std::as_const(affectedTagIDs)) {
                try {
                    // The deletion call comes before ||, so every tag is still tried after one has
                    // been removed; the flag becomes true once any tag is deleted.
                    outcome.removedTag = tags.deleteTagIfUnused(tagID) || outcome.removedTag;
                } catch (const std::exception &) {
                    // The tag stays; nothing the user asked for failed.
                }
            }
            return outcome;
        });
}

QFuture<StorageOutcome<QList<SearchHit>>> StorageNoteListStore::search(const QString &query,
                                                                       const SearchFilters &filters)
{
    return StorageExecutor::attempt(
        [search = m_searchUseCase, query, filters] { return search.search(query, filters); });
}

} // namespace mossleaf
