/*
 * Reads and writes the per-note sync record in note_sync_state, keeping at most one row per note
 * through the note_id primary key. syncState() is the row mapper passed to queryFirst, with column
 * indices matching the SELECT in fetchState. upsert creates or overwrites the record, and
 * deleteState drops it.
 */
#include "Storage/SQLiteSyncStateRepository.h"

#include "Storage/DatabaseManager.h"

namespace mossleaf {

SQLiteSyncStateRepository::SQLiteSyncStateRepository(std::shared_ptr<DatabaseManager> db)
    : m_db(std::move(db))
{
}

NoteSyncState SQLiteSyncStateRepository::syncState(const StatementRow &row)
{
    NoteSyncState state;
    state.noteID = row.requiredUuid(0);
    // The hash and the last synced update time stay optional: a NULL column leaves them empty
    // rather than defaulted.
    state.lastSyncedContentHash = row.text(1);
    state.lastSyncedUpdatedAt = row.date(2);
    // The column is NOT NULL; a damaged NULL reads as the current time like every other date.
    state.lastSyncedAt = row.date(3).value_or(Date::now());
    state.remoteDeviceID = row.text(4);
    return state;
}

std::optional<NoteSyncState> SQLiteSyncStateRepository::fetchState(const QUuid &noteID)
{
    return m_db->queryFirst(
        QStringLiteral("SELECT note_id, last_synced_content_hash, last_synced_updated_at, "
                       "last_synced_at, remote_device_id\n"
                       "FROM note_sync_state WHERE note_id = ? LIMIT 1;"),
        {DatabaseValue::uuid(noteID)}, &SQLiteSyncStateRepository::syncState);
}

void SQLiteSyncStateRepository::upsert(const NoteSyncState &state)
{
    // ON CONFLICT on the note_id key turns a second write for the same note into an update of the
    // other four columns. Their values come from the attempted insert through excluded, so the
    // existing row keeps its note_id.
    m_db->execute(
        QStringLiteral("INSERT INTO note_sync_state (note_id, last_synced_content_hash, "
                       "last_synced_updated_at, last_synced_at, remote_device_id)\n"
                       "VALUES (?, ?, ?, ?, ?)\n"
                       "ON CONFLICT(note_id) DO UPDATE SET\n"
                       "    last_synced_content_hash = excluded.last_synced_content_hash,\n"
                       "    last_synced_updated_at = excluded.last_synced_updated_at,\n"
                       "    last_synced_at = excluded.last_synced_at,\n"
                       "    remote_device_id = excluded.remote_device_id;"),
        {
            DatabaseValue::uuid(state.noteID),
            DatabaseValue::optionalText(state.lastSyncedContentHash),
            DatabaseValue::date(state.lastSyncedUpdatedAt),
            DatabaseValue::date(state.lastSyncedAt),
            DatabaseValue::optionalText(state.remoteDeviceID),
        });
}

void SQLiteSyncStateRepository::deleteState(const QUuid &noteID)
{
    // Deleting a note id that has no record changes no row.
    m_db->execute(QStringLiteral("DELETE FROM note_sync_state WHERE note_id = ?;"),
                  {DatabaseValue::uuid(noteID)});
}

} // namespace mossleaf
