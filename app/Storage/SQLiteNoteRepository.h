#pragma once

#include "Storage/NoteRepository.h"

#include <memory>

namespace mossleaf {

class DatabaseManager;
class StatementRow;

// Notes in the table "note", one statement per operation on the shared connection.
class SQLiteNoteRepository : public NoteRepository
{
public:
    explicit SQLiteNoteRepository(std::shared_ptr<DatabaseManager> db);

    // The fourteen columns in the order of the list query, the fetch, the insert and the mapper.
    static const QString &columns();
    // Only a NULL or malformed id fails (AppError documentCorrupted); every other bad value
    // takes its default.
    static Note note(const StatementRow &row);

    // Columns id, folder_id, title, kind, is_favorite, is_pinned, created_at, updated_at,
    // deleted_at, the head of preview_source and preview_source; fails like note().
    static NoteSummary noteSummary(const StatementRow &row);

    QList<Note> fetchNotes(const NoteListFilter &filter,
                           NoteSortOrder sort = NoteSortOrder::updatedDescending) override;
    QList<NoteSummary>
    fetchNoteSummaries(const NoteListFilter &filter,
                       NoteSortOrder sort = NoteSortOrder::updatedDescending) override;
    std::optional<Note> fetchNote(const QUuid &id) override;
    void insert(const Note &note) override;
    void insertInFolderIfExists(const Note &note) override;
    void update(const Note &note) override;
    bool update(const Note &note, Date expectedUpdatedAt) override;
    bool setSyncStatus(const QUuid &id, NoteSource source, SyncState syncState,
                       Date expectedUpdatedAt) override;
    void moveToTrash(const QUuid &id) override;
    void restoreFromTrash(const QUuid &id) override;
    void purgeTrash(Date olderThan) override;
    void deletePermanently(const QUuid &id) override;
    void setFavorite(const QUuid &id, bool isFavorite) override;
    void move(const QUuid &id, const std::optional<QUuid> &folderID) override;

private:
    std::shared_ptr<DatabaseManager> m_db;
};

} // namespace mossleaf
