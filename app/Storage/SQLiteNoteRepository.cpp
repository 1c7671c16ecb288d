/*
 * Stores notes in the note table through the shared DatabaseManager. A list filter becomes a FROM
 * source, a WHERE condition and its parameters. listSQL joins these with the pinned-first order
 * and, for recent, a limit of 50. fetchNotes and fetchNoteSummaries run that SQL over different
 * column lists and map rows with note and noteSummary. The two conditional writes compare
 * updated_at so a stale copy changes nothing, and trash, favourite and move leave updated_at alone
 * so those checks keep passing.
 */
#include "Storage/SQLiteNoteRepository.h"

#include "Storage/DatabaseManager.h"

namespace mossleaf {

namespace {

// One filter's query parts: source is the FROM clause, condition the WHERE clause, and params bind
// in order to its question marks.
struct ListQuery
{
    QString source;
    QString condition;
    QList<DatabaseValue> params;
};

// Every case but trash keeps to live rows; recent shares the all condition and gets its limit from
// listSQL.
ListQuery listQuery(const NoteListFilter &filter)
{
    using Kind = NoteListFilter::Kind;
    switch (filter.kind()) {
    case Kind::folder:
        return {QStringLiteral("note"),
                QStringLiteral("deleted_at IS NULL AND folder_id = ?"),
                {DatabaseValue::uuid(filter.id())}};
    case Kind::tag:
        // The join keeps only notes that have a link row for the given tag.
        return {QStringLiteral("note JOIN note_tag ON note_tag.note_id = note.id"),
                QStringLiteral("deleted_at IS NULL AND note_tag.tag_id = ?"),
                {DatabaseValue::uuid(filter.id())}};
    case Kind::favorites:
        return {
            QStringLiteral("note"), QStringLiteral("deleted_at IS NULL AND is_favorite = 1"), {}};
    case Kind::trash:
        return {QStringLiteral("note"), QStringLiteral("deleted_at IS NOT NULL"), {}};
    case Kind::all:
    case Kind::recent:
        return {QStringLiteral("note"), QStringLiteral("deleted_at IS NULL"), {}};
    }
    // Every case returns above; only a value outside the enum gets here.
    Q_UNREACHABLE();
}

QString orderKey(NoteSortOrder sort)
{
    switch (sort) {
    case NoteSortOrder::updatedDescending:
        return QStringLiteral("updated_at DESC");
    case NoteSortOrder::createdDescending:
        return QStringLiteral("created_at DESC");
    case NoteSortOrder::titleAscending:
        return QStringLiteral("title COLLATE NOCASE ASC");
    }
    Q_UNREACHABLE();
}

// The list query over the given columns: the filter's notes in the sort order, pinned first.
QString listSQL(const QString &columns, const ListQuery &query, const NoteListFilter &filter,
                NoteSortOrder sort)
{
    // The filter equals recent() exactly when its kind is recent, since recent carries no id. For
    // recent sorted by update time this builds "SELECT … FROM note WHERE deleted_at IS NULL ORDER
    // BY is_pinned DESC, updated_at DESC LIMIT 50;".
    const QString limit =
        filter == NoteListFilter::recent() ? QStringLiteral("LIMIT 50") : QString();
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + query.source +
           QStringLiteral(" WHERE ") + query.condition +
           QStringLiteral(" ORDER BY is_pinned DESC, ") + orderKey(sort) + QStringLiteral(" ") +
           limit + QStringLiteral(";");
}

// Positions in the order of SQLiteNoteRepository::columns().
constexpr qsizetype idColumn = 0;
// Used by update to drop created_at and to move id to the end.
constexpr qsizetype createdAtColumn = 5;

// The fourteen column values of a note in the order of SQLiteNoteRepository::columns().
QList<DatabaseValue> columnValues(const Note &note)
{
    // Binds positionally into statements built from columns(), so the two lists must change
    // together.
    return {
        DatabaseValue::uuid(note.id),
        DatabaseValue::uuid(note.folderID),
        DatabaseValue::text(note.title),
        DatabaseValue::blob(note.documentJSON),
        DatabaseValue::text(note.plainText),
        DatabaseValue::date(note.createdAt),
        DatabaseValue::date(note.updatedAt),
        DatabaseValue::date(note.deletedAt),
        DatabaseValue::flag(note.isFavorite),
        DatabaseValue::flag(note.isPinned),
        DatabaseValue::text(toString(note.source)),
        DatabaseValue::text(note.contentHash),
        DatabaseValue::text(toString(note.syncState)),
        DatabaseValue::text(toString(note.kind)),
    };
}

} // namespace

SQLiteNoteRepository::SQLiteNoteRepository(std::shared_ptr<DatabaseManager> db)
    : m_db(std::move(db))
{
}

const QString &SQLiteNoteRepository::columns()
{
    static const QString text = QStringLiteral(
        "id, folder_id, title, document_json, plain_text, created_at, updated_at, deleted_at, "
        "is_favorite, is_pinned, source, content_hash, sync_state, kind");
    return text;
}

Note SQLiteNoteRepository::note(const StatementRow &row)
{
    Note note;
    // Only the id is required; unlike Note::fromJson the rest fall back rather than throw. Unknown
    // enum text becomes local, notSynced or text, and a NULL creation or update time becomes the
    // time of reading. A NULL deleted_at leaves the note live.
    note.id = row.requiredUuid(0);
    note.folderID = row.uuid(1);
    note.title = row.text(2).value_or(QString());
    note.documentJSON = row.blob(3).value_or(QByteArray());
    note.plainText = row.text(4).value_or(QString());
    note.createdAt = row.date(5).value_or(Date::now());
    note.updatedAt = row.date(6).value_or(Date::now());
    note.deletedAt = row.date(7);
    note.isFavorite = row.boolean(8).value_or(false);
    note.isPinned = row.boolean(9).value_or(false);
    note.source =
        noteSourceFromString(row.text(10).value_or(QString())).value_or(NoteSource::local);
    note.contentHash = row.text(11).value_or(QString());
    note.syncState =
        syncStateFromString(row.text(12).value_or(QString())).value_or(SyncState::notSynced);
    note.kind = noteKindFromString(row.text(13).value_or(QString())).value_or(NoteKind::text);
    return note;
}

QList<Note> SQLiteNoteRepository::fetchNotes(const NoteListFilter &filter, NoteSortOrder sort)
{
    const ListQuery query = listQuery(filter);
    return m_db->query(listSQL(columns(), query, filter, sort), query.params,
                       &SQLiteNoteRepository::note);
}

NoteSummary SQLiteNoteRepository::noteSummary(const StatementRow &row)
{
    NoteSummary summary;
    // The columns of fetchNoteSummaries come in their own order: kind at 3, then flags and dates,
    // the preview head at 9 and the whole preview source at 10.
    summary.id = row.requiredUuid(0);
    summary.folderID = row.uuid(1);
    summary.title = row.text(2).value_or(QString());
    summary.kind = noteKindFromString(row.text(3).value_or(QString())).value_or(NoteKind::text);
    summary.isFavorite = row.boolean(4).value_or(false);
    summary.isPinned = row.boolean(5).value_or(false);
    summary.createdAt = row.date(6).value_or(Date::now());
    summary.updatedAt = row.date(7).value_or(Date::now());
    summary.deletedAt = row.date(8);
    // The short head decodes fast and mostly suffices; the whole kept text only when not.
    std::optional<QString> preview =
        NoteSummary::previewOfSourceHead(row.text(9).value_or(QString()));
    if (!preview)
        preview = NoteSummary::previewOfSource(row.text(10).value_or(QString()));
    // Both branches leave the optional set, so the dereference has a value.
    summary.previewText = *preview;
    return summary;
}

QList<NoteSummary> SQLiteNoteRepository::fetchNoteSummaries(const NoteListFilter &filter,
                                                            NoteSortOrder sort)
{
    // %1 becomes 121, previewLength + 1. substr counts characters, so a head longer than 120 shows
    // previewOfSourceHead that the text goes on and needs the ellipsis.
    static const QString columns =
        QStringLiteral("id, folder_id, title, kind, is_favorite, is_pinned, created_at, "
                       "updated_at, deleted_at, substr(preview_source, 1, %1), preview_source")
            .arg(NoteSummary::previewLength + 1);
    const ListQuery query = listQuery(filter);
    return m_db->query(listSQL(columns, query, filter, sort), query.params,
                       &SQLiteNoteRepository::noteSummary);
}

std::optional<Note> SQLiteNoteRepository::fetchNote(const QUuid &id)
{
    static const QString sql =
        QStringLiteral("SELECT ") + columns() + QStringLiteral(" FROM note WHERE id = ? LIMIT 1;");
    return m_db->queryFirst(sql, {DatabaseValue::uuid(id)}, &SQLiteNoteRepository::note);
}

void SQLiteNoteRepository::insert(const Note &note)
{
    // Fourteen placeholders, one for each entry of columns() and columnValues.
    static const QString sql =
        QStringLiteral("INSERT INTO note (") + columns() +
        QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    m_db->execute(sql, columnValues(note));
}

void SQLiteNoteRepository::insertInFolderIfExists(const Note &note)
{
    // The second value, the folder id, feeds the subselect, which yields NULL when no folder row
    // has that id, so the note is then inserted in no folder.
    static const QString sql =
        QStringLiteral("INSERT INTO note (") + columns() +
        QStringLiteral(") VALUES (?, (SELECT id FROM folder WHERE id = ?), ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?);");
    m_db->execute(sql, columnValues(note));
}

void SQLiteNoteRepository::update(const Note &note)
{
    // Every column but created_at, with the row named by its id last.
    QList<DatabaseValue> values = columnValues(note);
    // Traced: the values run id, folder, title, body, text, created, updated and on to kind.
    // Removing index 5 drops created while id still sits at 0, and moving id to the end leaves
    // thirteen values for the twelve SET columns and the WHERE. Taking id first would shift
    // created to index 4 and drop updated instead.
    values.removeAt(createdAtColumn);
    values.append(values.takeAt(idColumn));
    m_db->execute(QStringLiteral("UPDATE note SET folder_id = ?, title = ?, document_json = ?, "
                                 "plain_text = ?, updated_at = ?, deleted_at = ?, is_favorite = ?, "
                                 "is_pinned = ?, source = ?, content_hash = ?, sync_state = ?, "
                                 "kind = ? WHERE id = ?;"),
                  values);
}

bool SQLiteNoteRepository::update(const Note &note, Date expectedUpdatedAt)
{
    // Only what an editor changes: the other columns may have been changed by a trash, star or
    // move since the editor loaded its copy, and those operations leave updated_at alone.
    const qint64 changed = m_db->execute(
        QStringLiteral("UPDATE note SET title = ?, document_json = ?, plain_text = ?, "
                       "updated_at = ?, content_hash = ? WHERE id = ? AND updated_at = ?;"),
        {
            DatabaseValue::text(note.title),
            DatabaseValue::blob(note.documentJSON),
            DatabaseValue::text(note.plainText),
            DatabaseValue::date(note.updatedAt),
            DatabaseValue::text(note.contentHash),
            DatabaseValue::uuid(note.id),
            DatabaseValue::date(expectedUpdatedAt),
        });
    // Zero rows means the id is gone or another save moved updated_at on. For example, an editor
    // loads at T1 and a second window saves at T2; the first editor's save expecting T1 matches
    // nothing and returns false.
    return changed > 0;
}

bool SQLiteNoteRepository::setSyncStatus(const QUuid &id, NoteSource source, SyncState syncState,
                                         Date expectedUpdatedAt)
{
    // updated_at is left as it is, so a later autosave's expected time still matches.
    return m_db->execute(QStringLiteral("UPDATE note SET source = ?, sync_state = ? WHERE id = ? "
                                        "AND updated_at = ?;"),
                         {
                             DatabaseValue::text(toString(source)),
                             DatabaseValue::text(toString(syncState)),
                             DatabaseValue::uuid(id),
                             DatabaseValue::date(expectedUpdatedAt),
                         }) > 0;
}

void SQLiteNoteRepository::moveToTrash(const QUuid &id)
{
    // updated_at is untouched, so an editor's pending autosave still matches and, writing only its
    // own columns, leaves the note in the trash.
    m_db->execute(QStringLiteral("UPDATE note SET deleted_at = ? WHERE id = ?;"),
                  {DatabaseValue::date(Date::now()), DatabaseValue::uuid(id)});
}

void SQLiteNoteRepository::restoreFromTrash(const QUuid &id)
{
    // Any id ends with deleted_at NULL, whether or not it was trashed.
    m_db->execute(QStringLiteral("UPDATE note SET deleted_at = NULL WHERE id = ?;"),
                  {DatabaseValue::uuid(id)});
}

void SQLiteNoteRepository::purgeTrash(Date olderThan)
{
    // Strictly before: a note trashed exactly at the cutoff is kept.
    m_db->execute(
        QStringLiteral("DELETE FROM note WHERE deleted_at IS NOT NULL AND deleted_at < ?;"),
        {DatabaseValue::date(olderThan)});
}

void SQLiteNoteRepository::deletePermanently(const QUuid &id)
{
    // Removes the row whether it is live or trashed.
    m_db->execute(QStringLiteral("DELETE FROM note WHERE id = ?;"), {DatabaseValue::uuid(id)});
}

void SQLiteNoteRepository::setFavorite(const QUuid &id, bool isFavorite)
{
    // Leaves updated_at alone, like moveToTrash and move.
    m_db->execute(QStringLiteral("UPDATE note SET is_favorite = ? WHERE id = ?;"),
                  {DatabaseValue::flag(isFavorite), DatabaseValue::uuid(id)});
}

void SQLiteNoteRepository::move(const QUuid &id, const std::optional<QUuid> &folderID)
{
    // Writes the folder id as given, without the existence check of insertInFolderIfExists.
    m_db->execute(QStringLiteral("UPDATE note SET folder_id = ? WHERE id = ?;"),
                  {DatabaseValue::uuid(folderID), DatabaseValue::uuid(id)});
}

} // namespace mossleaf
