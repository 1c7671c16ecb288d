/*
 * Stores tags in the tag table and their links to notes in note_tag, with one statement per method
 * except replaceTags, which hands a batch to DatabaseManager::transaction. tag() is the row mapper
 * shared by fetchAll and tags(), so both SELECTs list id, name and color_hex in that order. Both
 * lists sort by name with NOCASE, which folds only ASCII letters.
 */
#include "Storage/SQLiteTagRepository.h"

#include "Storage/DatabaseManager.h"

namespace mossleaf {

SQLiteTagRepository::SQLiteTagRepository(std::shared_ptr<DatabaseManager> db) : m_db(std::move(db))
{
}

Tag SQLiteTagRepository::tag(const StatementRow &row)
{
    Tag tag;
    tag.id = row.requiredUuid(0);
    // A NULL name reads as an empty string; a NULL color stays absent.
    tag.name = row.text(1).value_or(QString());
    tag.colorHex = row.text(2);
    return tag;
}

QList<Tag> SQLiteTagRepository::fetchAll()
{
    return m_db->query(
        QStringLiteral("SELECT id, name, color_hex FROM tag ORDER BY name COLLATE NOCASE ASC;"), {},
        &SQLiteTagRepository::tag);
}

void SQLiteTagRepository::insert(const Tag &tag)
{
    // created_at is stamped at insert time rather than taken from the Tag. The schema's UNIQUE on
    // name rejects a second tag with the same name.
    m_db->execute(
        QStringLiteral("INSERT INTO tag (id, name, color_hex, created_at) VALUES (?, ?, ?, ?);"),
        {DatabaseValue::uuid(tag.id), DatabaseValue::text(tag.name),
         DatabaseValue::optionalText(tag.colorHex), DatabaseValue::date(Date::now())});
}

void SQLiteTagRepository::rename(const QUuid &id, const QString &name)
{
    m_db->execute(QStringLiteral("UPDATE tag SET name = ? WHERE id = ?;"),
                  {DatabaseValue::text(name), DatabaseValue::uuid(id)});
}

void SQLiteTagRepository::setColor(const QUuid &id, const std::optional<QString> &colorHex)
{
    m_db->execute(QStringLiteral("UPDATE tag SET color_hex = ? WHERE id = ?;"),
                  {DatabaseValue::optionalText(colorHex), DatabaseValue::uuid(id)});
}

void SQLiteTagRepository::remove(const QUuid &id)
{
    m_db->execute(QStringLiteral("DELETE FROM tag WHERE id = ?;"), {DatabaseValue::uuid(id)});
}

bool SQLiteTagRepository::removeIfUnused(const QUuid &id)
{
    // The NOT EXISTS condition makes the delete match only a tag that no note links to. The
    // affected-row count is therefore above zero only when the tag existed and was unused.
    return m_db->execute(QStringLiteral("DELETE FROM tag WHERE id = ? AND NOT EXISTS "
                                        "(SELECT 1 FROM note_tag WHERE note_tag.tag_id = tag.id);"),
                         {DatabaseValue::uuid(id)}) > 0;
}

qint64 SQLiteTagRepository::noteCount(const QUuid &tagID)
{
    // Notes with a deleted_at, that is notes in the trash, are left out of the count. COUNT(*)
    // yields one row even with no match, and value(0, 0) still gives 0 if the list is empty.
    const QList<qint64> counts = m_db->query(
        QStringLiteral("SELECT COUNT(*) FROM note_tag JOIN note ON note.id = note_tag.note_id "
                       "WHERE note_tag.tag_id = ? AND note.deleted_at IS NULL;"),
        {DatabaseValue::uuid(tagID)},
        [](const StatementRow &row) { return row.integer(0).value_or(0); });
    return counts.value(0, 0);
}

QList<Tag> SQLiteTagRepository::tags(const QUuid &noteID)
{
    return m_db->query(QStringLiteral("SELECT tag.id, tag.name, tag.color_hex FROM tag\n"
                                      "JOIN note_tag ON note_tag.tag_id = tag.id\n"
                                      "WHERE note_tag.note_id = ?\n"
                                      "ORDER BY tag.name COLLATE NOCASE ASC;"),
                       {DatabaseValue::uuid(noteID)}, &SQLiteTagRepository::tag);
}

void SQLiteTagRepository::replaceTags(const QUuid &noteID, const QList<QUuid> &tagIDs)
{
    QList<DatabaseManager::Statement> statements;
    // Clearing first means an empty tagIDs list removes every tag from the note. All statements go
    // in one transaction call, so the old set and the new set are swapped together.
    statements.append(
        {QStringLiteral("DELETE FROM note_tag WHERE note_id = ?;"), {DatabaseValue::uuid(noteID)}});
    for (const QUuid &tagID : tagIDs) {
        statements.append({QStringLiteral("INSERT INTO note_tag (note_id, tag_id) VALUES (?, ?);"),
                           {DatabaseValue::uuid(noteID), DatabaseValue::uuid(tagID)}});
    }
    m_db->transaction(statements);
}

void SQLiteTagRepository::link(const QUuid &noteID, const QUuid &tagID)
{
    // OR IGNORE makes linking an already linked pair a no-op instead of a primary-key error.
    m_db->execute(QStringLiteral("INSERT OR IGNORE INTO note_tag (note_id, tag_id) VALUES (?, ?);"),
                  {DatabaseValue::uuid(noteID), DatabaseValue::uuid(tagID)});
}

void SQLiteTagRepository::unlink(const QUuid &noteID, const QUuid &tagID)
{
    m_db->execute(QStringLiteral("DELETE FROM note_tag WHERE note_id = ? AND tag_id = ?;"),
                  {DatabaseValue::uuid(noteID), DatabaseValue::uuid(tagID)});
}

} // namespace mossleaf
