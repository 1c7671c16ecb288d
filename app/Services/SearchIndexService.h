#pragma once

#include "Services/SearchFilters.h"
#include "Services/SearchHit.h"
#include "Storage/DatabaseManager.h"
#include "Storage/DatabaseValue.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <memory>
#include <mutex>

namespace mossleaf {

class StatementRow;

// Owns the full-text index of notes (note_fts, its rows keyed through note_fts_key so that a
// note's row is found by rowid) and answers searches over it. Thread-safe: one mutex is held
// for each whole write, so the re-indexes of one note never interleave. Searches read through a
// connection of their own (the database is in WAL mode), so a running search never holds up a
// re-index or any other write.
class SearchIndexService
{
public:
    struct FilterClauses
    {
        QString whereText;
        QList<DatabaseValue> params;
        QString joinText;
    };

    static constexpr int defaultLimit = 200;

    explicit SearchIndexService(std::shared_ptr<DatabaseManager> db);

    // Replaces the note's row from what is stored now; a trashed or unknown note ends with none.
    void reindexNote(const QUuid &id);
    void removeNote(const QUuid &id);
    // The live notes directly in the folder, all in one transaction.
    void reindexFolder(const QUuid &id);

    // For callers whose own write already succeeded: an index failure must not turn that
    // success into an error, so it is logged and the note (or folder) is re-indexed at the
    // next operation of this service instead. Never throws.
    void reindexNoteAfterWrite(const QUuid &id);
    void reindexNotesAfterWrite(const QList<QUuid> &ids);
    void reindexFolderAfterWrite(const QUuid &id);
    bool hasPendingWork() const;
    // The live notes that carry the tag, whose rows hold its name.
    QList<QUuid> noteIDsTagged(const QUuid &tagID);

    // Start-up check: when the index's row count differs from the number of live notes, the
    // whole index is rebuilt in one transaction. Returns whether it was rebuilt.
    bool rebuildIfStale();
    void rebuild();

    // The longest query matched as one full-text phrase; the cost of a phrase grows with its
    // length, so longer ones are narrowed by pieces and confirmed (see search).
    static constexpr qsizetype longestPhrase = 64;
    // The length of each piece a longer query is narrowed by.
    static constexpr qsizetype pieceLength = 32;

    // Queries of 3 or more user-perceived characters use the full-text index, ranked by
    // relevance; shorter ones scan titles and texts, newest first. Blank queries find nothing.
    // A query the index cannot take as one phrase (longer than longestPhrase, or holding a NUL,
    // which ends FTS5's query text) finds the notes whose rows hold a few pieces of it, and keeps
    // those where one column holds the whole query under the index's case folding.
    QList<SearchHit> search(const QString &query, const SearchFilters &filters = {},
                            int limit = defaultLimit);

    static SearchHit makeHit(const StatementRow &row);
    static QString escapeLike(const QString &text);
    // With a note id column given, folder and tag become tests of that column against the
    // folder's notes or the tag's links instead of tests on the note row and a join.
    static FilterClauses filterClauses(const SearchFilters &filters,
                                       const QString &noteIDColumn = {});

private:
    QList<SearchHit> confirmedSearch(const QString &query, const FilterClauses &clauses, int limit);
    QList<DatabaseManager::Statement> reindexStatementsLocked(const QUuid &id);
    void reindexNotesLocked(const QList<QUuid> &ids);
    void reindexFolderLocked(const QUuid &id);
    // The valid note ids of a one-column query with one id parameter.
    QList<QUuid> noteIDsLocked(const QString &sql, const QUuid &param);
    void retryPendingLocked();

    const std::shared_ptr<DatabaseManager> m_db;
    const std::unique_ptr<DatabaseManager> m_searchDb;
    mutable std::mutex m_mutex;
    QSet<QUuid> m_pendingNotes;
    QSet<QUuid> m_pendingFolders;
};

} // namespace mossleaf
