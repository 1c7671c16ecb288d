/*
 * Defines the numbered schema steps and applies to a database every step newer than the highest
 * version it has recorded. migrate() creates the schema_version table if needed, reads its maximum
 * and sorts the steps by version. It then passes each newer step's statements, followed by the
 * insert of its version row, to DatabaseManager::transaction. migrations() builds the list once
 * and latestVersion() reports its highest number, so both see the same steps that migrate applies.
 * Steps 5 and 6 change data as well as structure, and step 6 adds triggers whose SQL is assembled
 * from previewSourceExpression.
 */
#include "Storage/SchemaMigrator.h"

#include "Storage/DatabaseManager.h"
#include "Storage/NoteSummary.h"

#include <algorithm>

namespace mossleaf {

namespace {

// The note's plain text as NoteSummary::previewSourceOf cuts it: line feeds made blanks, the
// characters QString::trimmed removes taken off both ends, the first 481 code points.
QString previewSourceExpression(const QString &plainText)
{
    // The argument is spliced into the SQL as text, so it must be a column expression such as
    // plain_text or NEW.plain_text, not a value. Line feeds are replaced before trim runs, so a
    // line break inside the text becomes a blank, and one at either end is trimmed away with the
    // other listed characters. substr counts the characters of TEXT, not bytes, and takes one more
    // than previewSourceLength.
    return QStringLiteral("substr(trim(replace(%1, char(10), ' '), char(32, 9, 10, 11, 12, 13, "
                          "133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, "
                          "8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)), 1, %2)")
        .arg(plainText)
        .arg(NoteSummary::previewSourceLength + 1);
}

// Versions need not be listed in order, since migrate sorts them, and a database counts a step as
// done only through its row in schema_version. Adding a step means appending a new, higher version
// here. Changing an existing step has no effect on databases whose recorded version already covers
// it, because migrate skips every version at or below that maximum.
QList<SchemaMigration> buildMigrations()
{
    // In step 5 the rows are copied newest rowid first, so for a note_id seen more than once the
    // UNIQUE constraint keeps the first, newest row and OR IGNORE drops the rest; every note_fts
    // row without a key is then deleted. In step 6 the UPDATE backfills existing notes before the
    // triggers exist. The update trigger fires only on changes to plain_text and itself writes
    // only preview_source, so its own write does not fire it again.
    return {
        {1,
         {
             QStringLiteral("CREATE TABLE IF NOT EXISTS folder (\n"
                            "    id TEXT PRIMARY KEY NOT NULL,\n"
                            "    parent_id TEXT REFERENCES folder(id) ON DELETE CASCADE,\n"
                            "    name TEXT NOT NULL,\n"
                            "    color_hex TEXT,\n"
                            "    icon_system_name TEXT NOT NULL DEFAULT 'folder',\n"
                            "    sort_index INTEGER NOT NULL DEFAULT 0,\n"
                            "    is_expanded INTEGER NOT NULL DEFAULT 1,\n"
                            "    created_at REAL NOT NULL,\n"
                            "    updated_at REAL NOT NULL\n"
                            ");"),
             QStringLiteral("CREATE TABLE IF NOT EXISTS note (\n"
                            "    id TEXT PRIMARY KEY NOT NULL,\n"
                            "    folder_id TEXT REFERENCES folder(id) ON DELETE SET NULL,\n"
                            "    title TEXT NOT NULL DEFAULT '',\n"
                            "    document_json BLOB NOT NULL,\n"
                            "    plain_text TEXT NOT NULL DEFAULT '',\n"
                            "    created_at REAL NOT NULL,\n"
                            "    updated_at REAL NOT NULL,\n"
                            "    deleted_at REAL,\n"
                            "    is_favorite INTEGER NOT NULL DEFAULT 0,\n"
                            "    is_pinned INTEGER NOT NULL DEFAULT 0,\n"
                            "    source TEXT NOT NULL DEFAULT 'local',\n"
                            "    content_hash TEXT NOT NULL DEFAULT '',\n"
                            "    sync_state TEXT NOT NULL DEFAULT 'notSynced'\n"
                            ");"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_note_folder ON note(folder_id);"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_note_updated_at ON note(updated_at);"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_note_deleted_at ON note(deleted_at);"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_folder_parent ON folder(parent_id);"),
         }},
        {2,
         {
             QStringLiteral("CREATE TABLE IF NOT EXISTS tag (\n"
                            "    id TEXT PRIMARY KEY NOT NULL,\n"
                            "    name TEXT NOT NULL UNIQUE,\n"
                            "    color_hex TEXT,\n"
                            "    created_at REAL NOT NULL\n"
                            ");"),
             QStringLiteral("CREATE TABLE IF NOT EXISTS note_tag (\n"
                            "    note_id TEXT NOT NULL REFERENCES note(id) ON DELETE CASCADE,\n"
                            "    tag_id TEXT NOT NULL REFERENCES tag(id) ON DELETE CASCADE,\n"
                            "    PRIMARY KEY (note_id, tag_id)\n"
                            ");"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_note_tag_tag ON note_tag(tag_id);"),
             QStringLiteral("CREATE TABLE IF NOT EXISTS note_revision (\n"
                            "    id TEXT PRIMARY KEY NOT NULL,\n"
                            "    note_id TEXT NOT NULL REFERENCES note(id) ON DELETE CASCADE,\n"
                            "    document_json BLOB NOT NULL,\n"
                            "    plain_text TEXT NOT NULL DEFAULT '',\n"
                            "    reason TEXT NOT NULL,\n"
                            "    created_at REAL NOT NULL\n"
                            ");"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_note_revision_note ON "
                            "note_revision(note_id, created_at DESC);"),
             QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS note_fts USING fts5(\n"
                            "    note_id UNINDEXED,\n"
                            "    title,\n"
                            "    body,\n"
                            "    tags,\n"
                            "    folder_name,\n"
                            "    tokenize = 'trigram'\n"
                            ");"),
         }},
        {3,
         {
             QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS note_sync_state (\n"
                 "    note_id TEXT PRIMARY KEY NOT NULL REFERENCES note(id) ON DELETE CASCADE,\n"
                 "    last_synced_content_hash TEXT,\n"
                 "    last_synced_updated_at REAL,\n"
                 "    last_synced_at REAL NOT NULL,\n"
                 "    remote_device_id TEXT\n"
                 ");"),
         }},
        {4,
         {
             QStringLiteral("ALTER TABLE note ADD COLUMN kind TEXT NOT NULL DEFAULT 'text';"),
         }},
        // Keys each note's full-text row by a stable rowid, so a re-index finds it without
        // scanning the index; of duplicate rows only the newest is kept.
        {5,
         {
             QStringLiteral("CREATE TABLE IF NOT EXISTS note_fts_key (\n"
                            "    id INTEGER PRIMARY KEY,\n"
                            "    note_id TEXT NOT NULL UNIQUE\n"
                            ");"),
             QStringLiteral("INSERT OR IGNORE INTO note_fts_key (id, note_id)\n"
                            "SELECT rowid, note_id FROM note_fts ORDER BY rowid DESC;"),
             QStringLiteral(
                 "DELETE FROM note_fts WHERE rowid NOT IN (SELECT id FROM note_fts_key);"),
         }},
        // The start of each note's text for the list's preview, so the list reads no bodies;
        // triggers keep it in step with every write of the plain text. The list's columns form
        // one index in the order of the default list, which the list reads without the table.
        {6,
         {
             QStringLiteral("ALTER TABLE note ADD COLUMN preview_source TEXT NOT NULL DEFAULT '';"),
             QStringLiteral("UPDATE note SET preview_source = ") +
                 previewSourceExpression(QStringLiteral("plain_text")) + u';',
             QStringLiteral("CREATE TRIGGER IF NOT EXISTS note_preview_source_insert\n"
                            "AFTER INSERT ON note BEGIN\n"
                            "    UPDATE note SET preview_source = ") +
                 previewSourceExpression(QStringLiteral("NEW.plain_text")) +
                 QStringLiteral(" WHERE id = NEW.id;\nEND;"),
             QStringLiteral("CREATE TRIGGER IF NOT EXISTS note_preview_source_update\n"
                            "AFTER UPDATE OF plain_text ON note BEGIN\n"
                            "    UPDATE note SET preview_source = ") +
                 previewSourceExpression(QStringLiteral("NEW.plain_text")) +
                 QStringLiteral(" WHERE id = NEW.id;\nEND;"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_note_list ON note(deleted_at, "
                            "is_pinned, updated_at, created_at, title, id, folder_id, kind, "
                            "is_favorite, preview_source);"),
         }},
    };
}

} // namespace

const QList<SchemaMigration> &SchemaMigrator::migrations()
{
    // A function-local static is built on the first call and shared afterwards, so buildMigrations
    // runs once.
    static const QList<SchemaMigration> steps = buildMigrations();
    return steps;
}

int SchemaMigrator::latestVersion()
{
    // Takes the maximum rather than the last entry, so the answer does not depend on the list's
    // order; an empty list gives 0.
    int latest = 0;
    for (const SchemaMigration &step : migrations())
        latest = std::max(latest, step.version);
    return latest;
}

void SchemaMigrator::migrate(DatabaseManager &db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (\n"
                              "    version INTEGER PRIMARY KEY NOT NULL\n"
                              ");"));
    // MAX over an empty table yields one row holding NULL, which reads as 0, so a new database
    // runs every step from 1.
    const QList<qint64> versions =
        db.query(QStringLiteral("SELECT MAX(version) AS v FROM schema_version;"), {},
                 [](const StatementRow &row) { return row.integer(0).value_or(0); });
    const qint64 current = versions.value(0, 0);

    QList<SchemaMigration> steps = migrations();
    // Sorting in ascending order lets each step rely on the tables that earlier steps created;
    // stable_sort keeps list order among equal versions.
    std::stable_sort(
        steps.begin(), steps.end(),
        [](const SchemaMigration &a, const SchemaMigration &b) { return a.version < b.version; });
    for (const SchemaMigration &step : std::as_const(steps)) {
        // Example: a database that recorded 4 skips steps 1 to 4 and runs 5 and then 6.
        if (step.version <= current)
            continue;
        QList<DatabaseManager::Statement> statements;
        for (const QString &sql : step.statements)
            statements.append({sql, {}});
        // The version row is the step's last statement and goes in the same transaction call, so
        // the step counts as applied only together with its schema changes.
        statements.append({QStringLiteral("INSERT INTO schema_version (version) VALUES (?);"),
                           {DatabaseValue::integer(step.version)}});
        db.transaction(statements);
    }
}

} // namespace mossleaf
