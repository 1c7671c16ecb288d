#pragma once

#include "Storage/SyncStateRepository.h"

#include <memory>

namespace mossleaf {

class DatabaseManager;
class StatementRow;

// Sync records in the table "note_sync_state", one statement per operation.
class SQLiteSyncStateRepository : public SyncStateRepository
{
public:
    explicit SQLiteSyncStateRepository(std::shared_ptr<DatabaseManager> db);

    // A NULL or malformed note_id fails with AppError documentCorrupted.
    static NoteSyncState syncState(const StatementRow &row);

    std::optional<NoteSyncState> fetchState(const QUuid &noteID) override;
    void upsert(const NoteSyncState &state) override;
    void deleteState(const QUuid &noteID) override;

private:
    std::shared_ptr<DatabaseManager> m_db;
};

} // namespace mossleaf
