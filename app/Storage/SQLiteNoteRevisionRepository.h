#pragma once

#include "Storage/NoteRevisionRepository.h"

#include <memory>

namespace mossleaf {

class DatabaseManager;
class StatementRow;

// Revisions in the table "note_revision", one statement per operation on the shared connection.
class SQLiteNoteRevisionRepository : public NoteRevisionRepository
{
public:
    explicit SQLiteNoteRevisionRepository(std::shared_ptr<DatabaseManager> db);

    // A NULL or malformed id or note_id fails with AppError documentCorrupted; every other bad
    // value takes its default.
    static NoteRevision revision(const StatementRow &row);

    void insert(const NoteRevision &revision) override;
    QList<NoteRevision> fetchRevisions(const QUuid &noteID) override;
    std::optional<NoteRevision> fetchRevision(const QUuid &id) override;
    void prune(const QUuid &noteID, qint64 keepLatest) override;

private:
    std::shared_ptr<DatabaseManager> m_db;
};

} // namespace mossleaf
