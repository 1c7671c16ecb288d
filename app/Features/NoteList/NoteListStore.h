#pragma once

#include "Features/NoteList/NoteBatchOutcome.h"
#include "Services/SearchFilters.h"
#include "Services/SearchHit.h"
#include "Services/StorageExecutor.h"
#include "Storage/NoteKind.h"
#include "Storage/NoteListFilter.h"
#include "Storage/NoteSummary.h"

#include <QFuture>
#include <QList>
#include <QUuid>
#include <optional>
#include <variant>

namespace mossleaf {

// The storage work behind the note list. Every call returns at once; its future finishes off
// the GUI thread with the outcome. Calls run in the order they were made.
class NoteListStore
{
public:
    virtual ~NoteListStore() = default;

    virtual QFuture<StorageOutcome<QList<NoteSummary>>> notes(const NoteListFilter &filter) = 0;
    virtual QFuture<StorageOutcome<NoteSummary>> createNote(const std::optional<QUuid> &folderID,
                                                            NoteKind kind) = 0;
    virtual QFuture<StorageOutcome<std::monostate>> setFavorite(const QUuid &id,
                                                                bool isFavorite) = 0;
    // Each of the set operations goes on past a failing note.
    virtual QFuture<NoteBatchOutcome> move(const QList<QUuid> &ids,
                                           const std::optional<QUuid> &folderID) = 0;
    virtual QFuture<NoteBatchOutcome> moveToTrash(const QList<QUuid> &ids) = 0;
    virtual QFuture<NoteBatchOutcome> restoreFromTrash(const QList<QUuid> &ids) = 0;
    // Deletes the notes, then every tag of theirs that no remaining note carries, trashed notes
    // included. Tag failures are dropped: the tag simply stays.
    virtual QFuture<NoteBatchOutcome> deletePermanently(const QList<QUuid> &ids) = 0;
    virtual QFuture<StorageOutcome<QList<SearchHit>>> search(const QString &query,
                                                             const SearchFilters &filters) = 0;
};

} // namespace mossleaf
