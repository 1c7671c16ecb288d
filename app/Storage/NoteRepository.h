#pragma once

#include "Storage/Note.h"
#include "Storage/NoteListFilter.h"
#include "Storage/NoteSortOrder.h"
#include "Storage/NoteSummary.h"

#include <QList>
#include <optional>

namespace mossleaf {

// Storage of notes. Every operation is synchronous, thread-safe and throws DatabaseError (or
// AppError documentCorrupted for a damaged row). Writes naming a missing row change nothing and
// report nothing.
class NoteRepository
{
public:
    virtual ~NoteRepository() = default;

    // Pinned notes first, then the sort key; every filter but trash lists only live notes.
    virtual QList<Note> fetchNotes(const NoteListFilter &filter,
                                   NoteSortOrder sort = NoteSortOrder::updatedDescending) = 0;
    // The same notes in the same order as fetchNotes, without their bodies.
    virtual QList<NoteSummary>
    fetchNoteSummaries(const NoteListFilter &filter,
                       NoteSortOrder sort = NoteSortOrder::updatedDescending) = 0;
    // Finds trashed notes too.
    virtual std::optional<Note> fetchNote(const QUuid &id) = 0;
    virtual void insert(const Note &note) = 0;
    // Inserts the note filed in its folder while that folder exists, otherwise in none.
    virtual void insertInFolderIfExists(const Note &note) = 0;
    // Writes every column but id and created_at from the given note.
    virtual void update(const Note &note) = 0;
    // The autosave of an editor: writes the note's title, body, plain text, update time and
    // content hash only while the stored update time still equals expectedUpdatedAt; true when
    // the row was written. Trash, favourite, pin, folder, source, sync state and kind are left
    // as stored, so a copy loaded before a trash, star or move does not undo it.
    virtual bool update(const Note &note, Date expectedUpdatedAt) = 0;
    // The sync status alone, written only while the stored update time still equals
    // expectedUpdatedAt, so a sync never marks a newer save as synced; true when written.
    virtual bool setSyncStatus(const QUuid &id, NoteSource source, SyncState syncState,
                               Date expectedUpdatedAt) = 0;
    // Stamps the current time, also on a note already in the trash.
    virtual void moveToTrash(const QUuid &id) = 0;
    virtual void restoreFromTrash(const QUuid &id) = 0;
    // Removes trashed notes whose trash time lies strictly before the cutoff.
    virtual void purgeTrash(Date olderThan) = 0;
    virtual void deletePermanently(const QUuid &id) = 0;
    virtual void setFavorite(const QUuid &id, bool isFavorite) = 0;
    // nullopt files the note in no folder.
    virtual void move(const QUuid &id, const std::optional<QUuid> &folderID) = 0;
};

} // namespace mossleaf
