/*
 * Declares the NoteListStore that sends each list operation to storage through three use cases
 * held by value.
 */
#pragma once

#include "Features/NoteList/NoteListStore.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchUseCase.h"
#include "Services/TagUseCase.h"

namespace mossleaf {

// The note list's storage work on the serial storage thread, through the use cases.
class StorageNoteListStore : public NoteListStore
{
public:
    StorageNoteListStore(NoteUseCase noteUseCase, TagUseCase tagUseCase,
                         SearchUseCase searchUseCase);

    // Each method returns at once, and its result arrives through the future.
    QFuture<StorageOutcome<QList<NoteSummary>>> notes(const NoteListFilter &filter) override;
    QFuture<StorageOutcome<NoteSummary>> createNote(const std::optional<QUuid> &folderID,
                                                    NoteKind kind) override;
    QFuture<StorageOutcome<std::monostate>> setFavorite(const QUuid &id, bool isFavorite) override;
    // Batch methods report failures per id instead of failing as a whole.
    QFuture<NoteBatchOutcome> move(const QList<QUuid> &ids,
                                   const std::optional<QUuid> &folderID) override;
    QFuture<NoteBatchOutcome> moveToTrash(const QList<QUuid> &ids) override;
    QFuture<NoteBatchOutcome> restoreFromTrash(const QList<QUuid> &ids) override;
    QFuture<NoteBatchOutcome> deletePermanently(const QList<QUuid> &ids) override;
    QFuture<StorageOutcome<QList<SearchHit>>> search(const QString &query,
                                                     const SearchFilters &filters) override;

private:
    // Copied into each task instead of being shared by reference, so these members are read only
    // while a call builds its lambda.
    NoteUseCase m_noteUseCase;
    TagUseCase m_tagUseCase;
    SearchUseCase m_searchUseCase;
};

} // namespace mossleaf
