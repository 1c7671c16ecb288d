/*
 * Maps rows of the note_revision table to NoteRevision values and writes them back, each method
 * issuing one statement through the shared DatabaseManager. revision() is the row mapper handed to
 * query and queryFirst, so its column indices follow the SELECT lists in both fetches.
 * fetchRevisions and prune use the same ordering, newest first, so the revisions prune keeps are
 * the first ones fetchRevisions returns.
 */
#include "Storage/SQLiteNoteRevisionRepository.h"

#include "Storage/DatabaseManager.h"

namespace mossleaf {

SQLiteNoteRevisionRepository::SQLiteNoteRevisionRepository(std::shared_ptr<DatabaseManager> db)
    : m_db(std::move(db))
{
}

NoteRevision SQLiteNoteRevisionRepository::revision(const StatementRow &row)
{
    NoteRevision revision;
    revision.id = row.requiredUuid(0);
    revision.noteID = row.requiredUuid(1);
    revision.documentJSON = row.blob(2).value_or(QByteArray());
    revision.plainText = row.text(3).value_or(QString());
    // A NULL or unrecognised reason string falls back to periodicEdit instead of failing.
    revision.reason = noteRevisionReasonFromString(row.text(4).value_or(QString()))
                          .value_or(NoteRevisionReason::periodicEdit);
    // A NULL created_at reads as the moment of the read, not a stored time.
    revision.createdAt = row.date(5).value_or(Date::now());
    return revision;
}

void SQLiteNoteRevisionRepository::insert(const NoteRevision &revision)
{
    m_db->execute(QStringLiteral("INSERT INTO note_revision (id, note_id, document_json, "
                                 "plain_text, reason, created_at)\nVALUES (?, ?, ?, ?, ?, ?);"),
                  {
                      DatabaseValue::uuid(revision.id),
                      DatabaseValue::uuid(revision.noteID),
                      DatabaseValue::blob(revision.documentJSON),
                      DatabaseValue::text(revision.plainText),
                      DatabaseValue::text(toString(revision.reason)),
                      DatabaseValue::date(revision.createdAt),
                  });
}

QList<NoteRevision> SQLiteNoteRevisionRepository::fetchRevisions(const QUuid &noteID)
{
    // rowid breaks ties between equal created_at values, so of two revisions saved at the same
    // instant the later insert comes first.
    return m_db->query(
        QStringLiteral(
            "SELECT id, note_id, document_json, plain_text, reason, created_at\n"
            "FROM note_revision WHERE note_id = ? ORDER BY created_at DESC, rowid DESC;"),
        {DatabaseValue::uuid(noteID)}, &SQLiteNoteRevisionRepository::revision);
}

std::optional<NoteRevision> SQLiteNoteRevisionRepository::fetchRevision(const QUuid &id)
{
    return m_db->queryFirst(
        QStringLiteral("SELECT id, note_id, document_json, plain_text, reason, created_at FROM "
                       "note_revision WHERE id = ? LIMIT 1;"),
        {DatabaseValue::uuid(id)}, &SQLiteNoteRevisionRepository::revision);
}

void SQLiteNoteRevisionRepository::prune(const QUuid &noteID, qint64 keepLatest)
{
    // Example: with 12 revisions and keepLatest 10, the subquery picks the newest 10 and the 2
    // oldest are deleted; keepLatest 0 empties the subquery and deletes all of the note's
    // revisions. The note id is bound twice, once per placeholder.
    m_db->execute(QStringLiteral("DELETE FROM note_revision WHERE note_id = ? AND id NOT IN (\n"
                                 "    SELECT id FROM note_revision WHERE note_id = ? ORDER BY "
                                 "created_at DESC, rowid DESC LIMIT ?\n);"),
                  {DatabaseValue::uuid(noteID), DatabaseValue::uuid(noteID),
                   DatabaseValue::integer(keepLatest)});
}

} // namespace mossleaf
