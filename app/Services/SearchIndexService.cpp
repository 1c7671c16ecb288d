/*
 * Keeps an SQLite FTS5 table, note_fts, in step with live notes and searches it. Each indexed note
 * gets a stable rowid from note_fts_key, so its old row is deleted and the new one inserted by key
 * in one transaction. Index writes run under one mutex on m_db, while searches read through a
 * second DatabaseManager on the same database path. Failed re-indexes after a write are logged and
 * parked in pending sets, which each later locked call retries first. rebuildIfStale compares row
 * counts with live notes and, on a mismatch, rebuild wipes and refills everything.
 */
#include "Services/SearchIndexService.h"

#include "Foundation/Graphemes.h"
#include "Foundation/MossleafError.h"
#include "Foundation/UuidText.h"
#include "Storage/DatabaseManager.h"
#include "Storage/StatementRow.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStringList>
#include <QStringView>
#include <algorithm>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(searchLog, "com.mossleaf.app.search")

const QString selectNoteInfo =
    QStringLiteral("SELECT n.title, n.plain_text, n.deleted_at, f.name\n"
                   "FROM note n LEFT JOIN folder f ON f.id = n.folder_id\nWHERE n.id = ?;");
const QString selectTagNames =
    QStringLiteral("SELECT t.name FROM tag t JOIN note_tag nt ON nt.tag_id = t.id\n"
                   "WHERE nt.note_id = ? ORDER BY t.name;");
// INSERT OR IGNORE leaves an existing key alone, so a note keeps its rowid across re-indexes.
const QString insertKey =
    QStringLiteral("INSERT OR IGNORE INTO note_fts_key (note_id) VALUES (?);");
// When the note has no key, the subquery yields NULL, rowid = NULL matches nothing, and the delete
// is a no-op.
const QString deleteRowByKey = QStringLiteral(
    "DELETE FROM note_fts WHERE rowid = (SELECT id FROM note_fts_key WHERE note_id = ?);");
const QString deleteKey = QStringLiteral("DELETE FROM note_fts_key WHERE note_id = ?;");
// The rowid comes from the key ensured just before, so insertKey must run earlier in the same
// batch; the note id is bound twice.
const QString insertRow =
    QStringLiteral("INSERT INTO note_fts (rowid, note_id, title, body, tags, folder_name) VALUES "
                   "((SELECT id FROM note_fts_key WHERE note_id = ?), ?, ?, ?, ?, ?);");
const QString selectFolderNotes =
    QStringLiteral("SELECT id FROM note WHERE folder_id = ? AND deleted_at IS NULL;");
const QString selectTaggedNotes =
    QStringLiteral("SELECT nt.note_id FROM note_tag nt JOIN note n ON n.id = nt.note_id\n"
                   "WHERE nt.tag_id = ? AND n.deleted_at IS NULL;");

// Shared FROM part that joins index rows to their notes through the key table; callers append
// their joins and WHERE text.
const QString indexedNotes =
    QStringLiteral("FROM note_fts JOIN note_fts_key k ON k.id = note_fts.rowid "
                   "JOIN note n ON n.id = k.note_id ");

// One FTS5 string: operators, column filters and stars typed by the user stay plain text.
QString ftsPhrase(const QString &text)
{
    // Doubling each quote keeps it literal inside the FTS5 string, e.g. a"b becomes "a""b".
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}

// Counts code points by skipping the low half of each surrogate pair, so a character outside the
// BMP counts once although it is two QChars.
qsizetype codePointCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (!text.at(index).isLowSurrogate())
            ++count;
    }
    return count;
}

// The first and the last pieceLength code points of the query's longest run without a NUL;
// none when no run has the three code points a trigram needs. Every note that holds the whole
// query holds both, so they narrow the candidates without losing one.
QStringList narrowingPieces(const QString &query)
{
    QStringView longest;
    // Only a strictly longer run replaces the current one, so ties keep the earliest run.
    for (const QStringView run : QStringView(query).split(QChar(u'\0'))) {
        if (run.size() > longest.size())
            longest = run;
    }
    if (codePointCount(longest.toString()) < 3)
        return {};
    const QList<uint> codePoints = longest.toUcs4();
    // A run of at most pieceLength code points yields one piece, the whole run; a longer run
    // yields its first and last pieceLength code points, which may overlap.
    const qsizetype length =
        std::min<qsizetype>(codePoints.size(), SearchIndexService::pieceLength);
    const auto piece = [&](qsizetype from) {
        // Cutting on UCS-4 code points never splits a surrogate pair.
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()) + from,
                                 length);
    };
    QStringList pieces{piece(0)};
    if (codePoints.size() > length)
        pieces.append(piece(codePoints.size() - length));
    return pieces;
}

// One note's index inputs from selectNoteInfo; folderName is absent when the LEFT JOIN finds no
// folder.
struct Info
{
    QString title;
    QString plainText;
    std::optional<Date> deletedAt;
    std::optional<QString> folderName;
};

// The row goes first, because its delete finds the rowid through the key.
QList<DatabaseManager::Statement> removalStatements(const DatabaseValue &id)
{
    return {{deleteRowByKey, {id}}, {deleteKey, {id}}};
}

QList<DatabaseManager::Statement> insertionStatements(const DatabaseValue &id, const QString &title,
                                                      const QString &body, const QString &tags,
                                                      const QString &folderName)
{
    return {{insertKey, {id}},
            {insertRow,
             {id, id, DatabaseValue::text(title), DatabaseValue::text(body),
              DatabaseValue::text(tags), DatabaseValue::text(folderName)}}};
}

} // namespace

// m_db must be non-null here, since its path opens the search connection.
SearchIndexService::SearchIndexService(std::shared_ptr<DatabaseManager> db)
    : m_db(std::move(db)), m_searchDb(std::make_unique<DatabaseManager>(m_db->databasePath()))
{
}

void SearchIndexService::reindexNote(const QUuid &id)
{
    // Unlike the AfterWrite variants, failures here reach the caller; the id becomes pending again
    // only if it was pending before.
    std::lock_guard lock(m_mutex);
    // Re-indexed just below, so the retry leaves it out; it stays pending if that fails.
    const bool wasPending = m_pendingNotes.remove(id);
    // Older pending work is retried before this note's own re-index. Retry failures that are
    // std::exceptions stay in the pending sets instead of throwing.
    retryPendingLocked();
    try {
        reindexNotesLocked({id});
    } catch (...) {
        if (wasPending)
            m_pendingNotes.insert(id);
        throw;
    }
}

void SearchIndexService::removeNote(const QUuid &id)
{
    std::lock_guard lock(m_mutex);
    retryPendingLocked();
    // Row and key go in one transaction; errors reach the caller.
    m_db->transaction(removalStatements(DatabaseValue::uuid(id)));
}

void SearchIndexService::reindexFolder(const QUuid &id)
{
    std::lock_guard lock(m_mutex);
    const bool wasPending = m_pendingFolders.remove(id);
    retryPendingLocked();
    try {
        reindexFolderLocked(id);
    } catch (...) {
        if (wasPending)
            m_pendingFolders.insert(id);
        throw;
    }
}

void SearchIndexService::reindexNoteAfterWrite(const QUuid &id)
{
    reindexNotesAfterWrite({id});
}

void SearchIndexService::reindexNotesAfterWrite(const QList<QUuid> &ids)
{
    // Only std::exception is caught below; any other exception still reaches the caller.
    std::lock_guard lock(m_mutex);
    // Re-indexed just below (and kept again if that fails), so the retry leaves them out.
    for (const QUuid &id : ids)
        m_pendingNotes.remove(id);
    retryPendingLocked();
    try {
        reindexNotesLocked(ids);
    } catch (const std::exception &error) {
        qCWarning(searchLog) << "re-index of" << ids.size()
                             << "notes failed, kept for the next try:"
                             << MossleafError::messageOf(error);
        for (const QUuid &id : ids)
            m_pendingNotes.insert(id);
    }
}

void SearchIndexService::reindexFolderAfterWrite(const QUuid &id)
{
    std::lock_guard lock(m_mutex);
    m_pendingFolders.remove(id);
    retryPendingLocked();
    try {
        reindexFolderLocked(id);
    } catch (const std::exception &error) {
        qCWarning(searchLog) << "re-index of folder" << UuidText::toText(id)
                             << "failed, kept for the next try:" << MossleafError::messageOf(error);
        m_pendingFolders.insert(id);
    }
}

bool SearchIndexService::hasPendingWork() const
{
    std::lock_guard lock(m_mutex);
    return !m_pendingNotes.isEmpty() || !m_pendingFolders.isEmpty();
}

QList<QUuid> SearchIndexService::noteIDsTagged(const QUuid &tagID)
{
    std::lock_guard lock(m_mutex);
    // Taken under the lock because it reads through m_db.
    return noteIDsLocked(selectTaggedNotes, tagID);
}

bool SearchIndexService::rebuildIfStale()
{
    // Reads one integer per query; an empty result or a NULL counts as 0.
    const auto count = [this](const QString &sql) {
        return m_db
            ->query(sql, {}, [](const StatementRow &row) { return row.int64(0).value_or(0); })
            .value(0);
    };
    {
        std::lock_guard lock(m_mutex);
        // FTS5 keeps one note_fts_docsize row per index row; counting note_fts itself would
        // read every row's text (some 50 ms at start-up for 20,000 notes).
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM note_fts_docsize;"));
        const qint64 keys = count(QStringLiteral("SELECT COUNT(*) FROM note_fts_key;"));
        const qint64 liveNotes =
            count(QStringLiteral("SELECT COUNT(*) FROM note WHERE deleted_at IS NULL;"));
        // Both counts must match; e.g. 100 live notes with 100 rows but 101 keys still rebuilds.
        if (rows == liveNotes && keys == liveNotes)
            return false;
        qCInfo(searchLog) << "index holds" << rows << "rows for" << liveNotes
                          << "live notes; rebuilding";
    }
    // The lock is released first because rebuild takes it itself and std::mutex is not recursive.
    rebuild();
    return true;
}

void SearchIndexService::rebuild()
{
    std::lock_guard lock(m_mutex);
    // Tag names are grouped per note id in one pass, in name order, ready to join.
    QHash<QString, QStringList> tagsByNote;
    m_db->query(QStringLiteral("SELECT nt.note_id, t.name FROM note_tag nt "
                               "JOIN tag t ON t.id = nt.tag_id ORDER BY nt.note_id, t.name;"),
                {}, [&](const StatementRow &row) {
                    tagsByNote[row.text(0).value_or(QString())].append(
                        row.text(1).value_or(QString()));
                    return 0;
                });

    // The two deletes lead the list, so the wipe and the refill commit together.
    QList<DatabaseManager::Statement> statements{
        {QStringLiteral("DELETE FROM note_fts;"), {}},
        {QStringLiteral("DELETE FROM note_fts_key;"), {}},
    };
    m_db->query(QStringLiteral("SELECT n.id, n.title, n.plain_text, f.name\n"
                               "FROM note n LEFT JOIN folder f ON f.id = n.folder_id\n"
                               "WHERE n.deleted_at IS NULL;"),
                {}, [&](const StatementRow &row) {
                    // The id text read here keys the tag lookup and binds the new rows, so the
                    // stored form is reused unconverted.
                    const QString id = row.text(0).value_or(QString());
                    statements.append(insertionStatements(
                        DatabaseValue::text(id), row.text(1).value_or(QString()),
                        row.text(2).value_or(QString()),
                        tagsByNote.value(id).join(QLatin1Char(' ')),
                        row.text(3).value_or(QString())));
                    return 0;
                });
    m_db->transaction(statements);
    // The pending sets are cleared only after the commit; a failed transaction throws and leaves
    // them.
    m_pendingNotes.clear();
    m_pendingFolders.clear();
}

QList<SearchHit> SearchIndexService::search(const QString &query, const SearchFilters &filters,
                                            int limit)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return {};
    {
        std::lock_guard lock(m_mutex);
        // The lock covers only the retry; the query itself runs on m_searchDb without holding the
        // mutex.
        retryPendingLocked();
    }
    // When this is false, the query is tested with LIKE or instr over title and plain text instead
    // of the index, newest first.
    const bool fullText = Graphemes::endOf(trimmed, 2) != -1;
    // The index path tests folder and tag through the compact key table, so that a note's
    // wide row is read only for the hits that pass.
    const FilterClauses clauses =
        filterClauses(filters, fullText ? QStringLiteral("k.note_id") : QString());
    const bool holdsNul = trimmed.contains(QChar(u'\0'));
    // Queries with a NUL or longer than longestPhrase code points are not sent as one phrase.
    // confirmedSearch narrows the candidates by pieces and confirms each one with a case-folded
    // substring test.
    if (fullText && (holdsNul || codePointCount(trimmed) > longestPhrase))
        return confirmedSearch(trimmed, clauses, limit);

    QString sql;
    QList<DatabaseValue> params;
    if (fullText) {
        sql = QStringLiteral("SELECT n.id, n.title, n.plain_text, n.updated_at\n") + indexedNotes +
              clauses.joinText +
              QStringLiteral("\nWHERE note_fts MATCH ? AND n.deleted_at IS NULL ") +
              clauses.whereText + QStringLiteral("\nORDER BY rank LIMIT ?;");
        params.append(DatabaseValue::text(ftsPhrase(trimmed)));
    } else {
        // LIKE ends its pattern at a NUL; instr compares the whole text. lower() folds ASCII
        // letters only, exactly as LIKE compares them.
        const QString test = holdsNul ? QStringLiteral("(instr(lower(n.title), lower(?)) > 0 OR "
                                                       "instr(lower(n.plain_text), lower(?)) > 0)")
                                      : QStringLiteral("(n.title LIKE ? ESCAPE '\\' OR "
                                                       "n.plain_text LIKE ? ESCAPE '\\')");
        // E.g. 50%_off becomes %50\%\_off%, with backslash as the declared escape; the NUL form
        // passes the raw text to instr.
        const QString pattern =
            holdsNul ? trimmed : QLatin1Char('%') + escapeLike(trimmed) + QLatin1Char('%');
        sql = QStringLiteral("SELECT n.id, n.title, n.plain_text, n.updated_at\nFROM note n ") +
              clauses.joinText +
              // "+" keeps the planner off the deleted_at index, so it walks notes newest
              // first and stops at the limit instead of sorting every match.
              QStringLiteral("\nWHERE +n.deleted_at IS NULL AND ") + test + QLatin1Char(' ') +
              clauses.whereText + QStringLiteral("\nORDER BY n.updated_at DESC LIMIT ?;");
        // The same pattern is bound twice, once for the title test and once for the body test.
        params.append(DatabaseValue::text(pattern));
        params.append(DatabaseValue::text(pattern));
    }
    // Values follow the placeholder order: the match values, then the filter values, then the
    // limit.
    params.append(clauses.params);
    params.append(DatabaseValue::integer(limit));
    return m_searchDb->query(sql, params, &SearchIndexService::makeHit);
}

QList<SearchHit> SearchIndexService::confirmedSearch(const QString &query,
                                                     const FilterClauses &clauses, int limit)
{
    // With pieces, FTS5 keeps rows holding both quoted pieces, since space-separated phrases are
    // ANDed, and orders them by rank. Without pieces, every live note is a candidate, newest
    // first.
    const QStringList pieces = narrowingPieces(query);
    QList<DatabaseValue> params;
    QString match;
    if (!pieces.isEmpty()) {
        QStringList phrases;
        for (const QString &piece : pieces)
            phrases.append(ftsPhrase(piece));
        params.append(DatabaseValue::text(phrases.join(QLatin1Char(' '))));
        match = QStringLiteral("note_fts MATCH ? AND ");
    }
    // Filter values come after the MATCH value, as their placeholders do in the SQL.
    params.append(clauses.params);
    // A column that holds a query with a NUL holds a NUL: SQLite tests that on the bytes, so
    // almost no row needs confirming, even without a piece to match (a NUL every two characters).
    const QString nulTest =
        query.contains(QChar(u'\0'))
            ? QStringLiteral(
                  " AND (instr(note_fts.title, char(0)) > 0 OR "
                  "instr(note_fts.body, char(0)) > 0 OR instr(note_fts.tags, char(0)) > 0 "
                  "OR instr(note_fts.folder_name, char(0)) > 0)")
            : QString();
    const QString sql =
        QStringLiteral("SELECT n.id, n.title, n.plain_text, n.updated_at, note_fts.title, "
                       "note_fts.body, note_fts.tags, note_fts.folder_name\n") +
        indexedNotes + clauses.joinText + QStringLiteral("\nWHERE ") + match +
        QStringLiteral("n.deleted_at IS NULL ") + clauses.whereText + nulTest +
        (pieces.isEmpty() ? QStringLiteral("\nORDER BY n.updated_at DESC;")
                          : QStringLiteral("\nORDER BY rank;"));
    // Case folding both sides makes the test case-insensitive beyond ASCII, unlike the LIKE path.
    const QString needle = query.toCaseFolded();
    const QList<std::optional<SearchHit>> candidates =
        m_searchDb->query(sql, params, [&](const StatementRow &row) -> std::optional<SearchHit> {
            // Columns 4 to 7 are the indexed title, body, tags and folder name, so a match in a
            // tag or folder name also counts.
            for (int column = 4; column <= 7; ++column) {
                if (row.text(column).value_or(QString()).toCaseFolded().contains(needle))
                    return makeHit(row);
            }
            return std::nullopt;
        });
    QList<SearchHit> hits;
    // The limit is applied after confirmation, so every candidate row has already been read and
    // tested.
    for (const std::optional<SearchHit> &hit : candidates) {
        if (hits.size() == limit)
            break;
        if (hit)
            hits.append(*hit);
    }
    return hits;
}

SearchHit SearchIndexService::makeHit(const StatementRow &row)
{
    const std::optional<QUuid> id = row.uuid(0);
    QString title = row.text(1).value_or(QString());
    // An empty title becomes a fixed placeholder; the id and date fall back when the row holds no
    // readable value.
    if (title.isEmpty())
        title = QStringLiteral("제목 없음");
    return {id.value_or(QUuid::createUuid()), title, row.text(2).value_or(QString()),
            row.date(3).value_or(Date::now())};
}

QString SearchIndexService::escapeLike(const QString &text)
{
    QString escaped = text;
    // The backslash is escaped first, so the backslashes added for % and _ are not doubled again.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped;
}

SearchIndexService::FilterClauses SearchIndexService::filterClauses(const SearchFilters &filters,
                                                                    const QString &noteIDColumn)
{
    FilterClauses result;
    QStringList clauses;
    if (filters.folderID) {
        // On the index path, folder and tag become subqueries on the given key column. On the LIKE
        // path they test note columns directly, and the tag test needs a join.
        clauses.append(noteIDColumn.isEmpty()
                           ? QStringLiteral("n.folder_id = ?")
                           : noteIDColumn + QStringLiteral(" IN (SELECT id FROM note WHERE "
                                                           "folder_id = ?)"));
        // Each value is appended in the same order as its clause, which is the order its
        // placeholder appears.
        result.params.append(DatabaseValue::uuid(*filters.folderID));
    }
    if (filters.tagID) {
        if (noteIDColumn.isEmpty()) {
            clauses.append(QStringLiteral("note_tag.tag_id = ?"));
            result.joinText = QStringLiteral("JOIN note_tag ON note_tag.note_id = n.id");
        } else {
            clauses.append(noteIDColumn + QStringLiteral(" IN (SELECT note_id FROM note_tag "
                                                         "WHERE tag_id = ?)"));
        }
        result.params.append(DatabaseValue::uuid(*filters.tagID));
    }
    if (filters.favoritesOnly)
        clauses.append(QStringLiteral("n.is_favorite = 1"));
    const auto addBound = [&](const std::optional<Date> &bound, const char *clause) {
        if (!bound)
            return;
        clauses.append(QString::fromLatin1(clause));
        result.params.append(DatabaseValue::date(*bound));
    };
    addBound(filters.createdAfter, "n.created_at >= ?");
    addBound(filters.createdBefore, "n.created_at <= ?");
    addBound(filters.updatedAfter, "n.updated_at >= ?");
    addBound(filters.updatedBefore, "n.updated_at <= ?");
    // whereText starts with AND, so callers append it after their own conditions; without filters
    // it stays empty.
    if (!clauses.isEmpty())
        result.whereText = QStringLiteral(" AND ") + clauses.join(QStringLiteral(" AND "));
    return result;
}

QList<DatabaseManager::Statement> SearchIndexService::reindexStatementsLocked(const QUuid &id)
{
    const DatabaseValue key = DatabaseValue::uuid(id);
    const std::optional<Info> info =
        m_db->queryFirst(selectNoteInfo, {key}, [](const StatementRow &row) {
            return Info{row.text(0).value_or(QString()), row.text(1).value_or(QString()),
                        row.date(2), row.text(3)};
        });
    // A missing or trashed note yields only removals, so re-indexing it drops it from the index.
    if (!info || info->deletedAt)
        return removalStatements(key);
    const QStringList tags = m_db->query(selectTagNames, {key}, [](const StatementRow &row) {
        return row.text(0).value_or(QString());
    });
    // Only the row is deleted here; the key stays, so the note keeps the same rowid.
    QList<DatabaseManager::Statement> statements{{deleteRowByKey, {key}}};
    statements.append(insertionStatements(key, info->title, info->plainText,
                                          tags.join(QLatin1Char(' ')),
                                          info->folderName.value_or(QString())));
    return statements;
}

void SearchIndexService::reindexNotesLocked(const QList<QUuid> &ids)
{
    QList<DatabaseManager::Statement> statements;
    for (const QUuid &id : ids)
        statements.append(reindexStatementsLocked(id));
    // Old rows go and new ones come in one transaction, so no reader or failure ever sees a
    // note with two rows or, after a failed insert, with none; a whole folder commits once.
    if (!statements.isEmpty())
        m_db->transaction(statements);
}

void SearchIndexService::reindexFolderLocked(const QUuid &id)
{
    // Re-indexes the folder's live notes, which picks up the folder name through selectNoteInfo's
    // join.
    reindexNotesLocked(noteIDsLocked(selectFolderNotes, id));
}

QList<QUuid> SearchIndexService::noteIDsLocked(const QString &sql, const QUuid &param)
{
    // Rows whose id does not read as a UUID are dropped.
    const QList<std::optional<QUuid>> ids = m_db->query(
        sql, {DatabaseValue::uuid(param)}, [](const StatementRow &row) { return row.uuid(0); });
    QList<QUuid> result;
    for (const std::optional<QUuid> &id : ids) {
        if (id)
            result.append(*id);
    }
    return result;
}

void SearchIndexService::retryPendingLocked()
{
    // The early return keeps each locked call cheap when nothing is pending.
    if (m_pendingNotes.isEmpty() && m_pendingFolders.isEmpty())
        return;
    // Each set is swapped out before retrying, so failures re-add into a fresh set and each id is
    // tried once per pass.
    const QSet<QUuid> folders = std::exchange(m_pendingFolders, {});
    // Folders are retried one at a time, so one failing folder does not keep the others pending.
    for (const QUuid &id : folders) {
        try {
            reindexFolderLocked(id);
        } catch (const std::exception &error) {
            qCWarning(searchLog) << "retried re-index of folder" << UuidText::toText(id)
                                 << "failed again:" << MossleafError::messageOf(error);
            m_pendingFolders.insert(id);
        }
    }
    // The notes go in one batch, so one failure restores the whole set.
    const QSet<QUuid> notes = std::exchange(m_pendingNotes, {});
    try {
        reindexNotesLocked(notes.values());
    } catch (const std::exception &error) {
        qCWarning(searchLog) << "retried re-index of" << notes.size()
                             << "notes failed again:" << MossleafError::messageOf(error);
        m_pendingNotes = notes;
    }
}

} // namespace mossleaf
