/*
 * Stores folders in the folder table through the shared DatabaseManager, one statement per call.
 * folder maps a row back into a Folder by column position, so the SELECT in fetchAll and the
 * mapper must list columns in the same order. rename and move stamp updated_at with the current
 * time themselves, while insert takes both dates from the caller.
 */
#include "Storage/SQLiteFolderRepository.h"

#include "Storage/DatabaseManager.h"

namespace mossleaf {

SQLiteFolderRepository::SQLiteFolderRepository(std::shared_ptr<DatabaseManager> db)
    : m_db(std::move(db))
{
}

Folder SQLiteFolderRepository::folder(const StatementRow &row)
{
    Folder folder;
    // Fallbacks: an empty name, the icon "folder", sort index 0, expanded, and the time of reading
    // for a missing date, which therefore differs from one read to the next.
    folder.id = row.requiredUuid(0);
    folder.parentID = row.uuid(1);
    folder.name = row.text(2).value_or(QString());
    folder.colorHex = row.text(3);
    folder.iconSystemName = row.text(4).value_or(QStringLiteral("folder"));
    folder.sortIndex = row.integer(5).value_or(0);
    folder.isExpanded = row.boolean(6).value_or(true);
    folder.createdAt = row.date(7).value_or(Date::now());
    folder.updatedAt = row.date(8).value_or(Date::now());
    return folder;
}

QList<Folder> SQLiteFolderRepository::fetchAll()
{
    // Folders sort by sort_index, then by name under SQLite's NOCASE, which folds only A to Z.
    return m_db->query(
        QStringLiteral("SELECT id, parent_id, name, color_hex, icon_system_name, sort_index, "
                       "is_expanded, created_at, updated_at\n"
                       "FROM folder ORDER BY sort_index ASC, name COLLATE NOCASE ASC;"),
        {}, &SQLiteFolderRepository::folder);
}

void SQLiteFolderRepository::insert(const Folder &folder)
{
    m_db->execute(QStringLiteral("INSERT INTO folder (id, parent_id, name, color_hex, "
                                 "icon_system_name, sort_index, is_expanded, created_at, "
                                 "updated_at)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                  {
                      DatabaseValue::uuid(folder.id),
                      DatabaseValue::uuid(folder.parentID),
                      DatabaseValue::text(folder.name),
                      DatabaseValue::optionalText(folder.colorHex),
                      DatabaseValue::text(folder.iconSystemName),
                      DatabaseValue::integer(folder.sortIndex),
                      DatabaseValue::flag(folder.isExpanded),
                      DatabaseValue::date(folder.createdAt),
                      DatabaseValue::date(folder.updatedAt),
                  });
}

void SQLiteFolderRepository::rename(const QUuid &id, const QString &name)
{
    // An unknown id updates no row and raises nothing.
    m_db->execute(
        QStringLiteral("UPDATE folder SET name = ?, updated_at = ? WHERE id = ?;"),
        {DatabaseValue::text(name), DatabaseValue::date(Date::now()), DatabaseValue::uuid(id)});
}

void SQLiteFolderRepository::move(const QUuid &id, const std::optional<QUuid> &parentID)
{
    m_db->execute(
        QStringLiteral("UPDATE folder SET parent_id = ?, updated_at = ? WHERE id = ?;"),
        {DatabaseValue::uuid(parentID), DatabaseValue::date(Date::now()), DatabaseValue::uuid(id)});
}

void SQLiteFolderRepository::remove(const QUuid &id)
{
    // Only the folder row is deleted; this statement touches no note or child folder row.
    m_db->execute(QStringLiteral("DELETE FROM folder WHERE id = ?;"), {DatabaseValue::uuid(id)});
}

qint64 SQLiteFolderRepository::noteCount(const QUuid &folderID)
{
    // Counts live notes filed directly in the folder; trashed notes and notes of sub-folders are
    // not counted.
    const QList<qint64> counts = m_db->query(
        QStringLiteral("SELECT COUNT(*) FROM note WHERE folder_id = ? AND deleted_at IS NULL;"),
        {DatabaseValue::uuid(folderID)},
        [](const StatementRow &row) { return row.integer(0).value_or(0); });
    // COUNT(*) yields one row; value(0, 0) still gives 0 if the list comes back empty.
    return counts.value(0, 0);
}

} // namespace mossleaf
