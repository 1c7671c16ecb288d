/*
 * Tests how the search index service keeps note_fts in step with notes. Each live note gets one
 * row holding its title, body, sorted tags and folder name. That row is reached through a key row
 * in note_fts_key. Writes come through reindexNote, removeNote, reindexFolder and the AfterWrite
 * variants; the variants keep failed work pending and retry it at the next operation instead of
 * throwing. Further tests cover concurrent re-indexes, a search running beside saves, the stale
 * check and rebuild, the key lookup's query plan, and upgrading a database made by the first four
 * migrations.
 */
#include "UseCaseTestDatabase.h"

#include "QtPrinters.h"
#include "Storage/DatabaseError.h"

#include <atomic>
#include <thread>

namespace mossleaf {
namespace {

class SearchIndexServiceTest : public UseCaseTestDatabase
{
protected:
    void link(const QUuid &noteID, const QList<QUuid> &tagIDs)
    {
        tagRepository->replaceTags(noteID, tagIDs);
    }

    // Returns the tag as it stands after insert; the tests link notes by its ID.
    Tag storedTag(const QString &name)
    {
        Tag tag;
        tag.name = name;
        tagRepository->insert(tag);
        return tag;
    }

    qint64 rowCount() { return count(QStringLiteral("SELECT COUNT(*) FROM note_fts;")); }
};

TEST_F(SearchIndexServiceTest, RowHoldsTitleTextSortedTagsAndFolderName)
{
    const Note plain = makeNote(QString(), QStringLiteral("본문 text"));
    // Tags are joined in code-point order, so "B" precedes "a" and "b".
    link(plain.id, {storedTag("b").id, storedTag("a").id, storedTag("B").id});
    // The row is refreshed by hand after the tags change.
    index->reindexNote(plain.id);
    // Row fields, in order: note ID text, title, body, tags, folder name.
    EXPECT_EQ(indexRows(plain.id), (QList<IndexRow>{{UuidText::toText(plain.id), "",
                                                     QStringLiteral("본문 text"), "B a b", ""}}));

    const Folder folder = folders.createFolder(QStringLiteral("업무"), std::nullopt);
    // Creating a note in a folder indexes it with that folder's name at once.
    const Note filed = makeNote(QStringLiteral("회의"), "agenda", folder.id);
    EXPECT_EQ(indexRows(filed.id),
              (QList<IndexRow>{{UuidText::toText(filed.id), QStringLiteral("회의"), "agenda", "",
                                QStringLiteral("업무")}}));
}

TEST_F(SearchIndexServiceTest, TrashedMissingAndRemovedNotesHaveNoRow)
{
    const Note note = makeNote("title", "text");
    noteRepository->moveToTrash(note.id);
    // Re-indexing a trashed note leaves no row.
    index->reindexNote(note.id);
    EXPECT_TRUE(indexRows(note.id).isEmpty());

    noteRepository->restoreFromTrash(note.id);
    index->reindexNote(note.id);
    // Re-indexing twice still leaves a single row.
    index->reindexNote(note.id);
    EXPECT_EQ(indexRows(note.id).size(), 1);

    index->removeNote(note.id);
    EXPECT_TRUE(indexRows(note.id).isEmpty());
    // Removing a row twice and re-indexing an unknown ID both throw nothing and leave neither a
    // row nor a key.
    EXPECT_NO_THROW(index->removeNote(note.id));

    const QUuid unknown = QUuid::createUuid();
    EXPECT_NO_THROW(index->reindexNote(unknown));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM note_fts_key;")), 0);
}

TEST_F(SearchIndexServiceTest, FolderReindexTouchesOnlyLiveNotesDirectlyInIt)
{
    const Folder folder = folders.createFolder("old", std::nullopt);
    const Folder child = folders.createFolder("child", folder.id);
    const Note inFolder = makeNote("a", "a", folder.id);
    const Note inChild = makeNote("b", "b", child.id);
    const Note trashed = makeNote("c", "c", folder.id);
    notes.moveToTrash(trashed.id);

    // The repository renames leave the rows with the old names; only the parent folder is
    // re-indexed here.
    folderRepository->rename(folder.id, "new");
    folderRepository->rename(child.id, "child renamed");
    index->reindexFolder(folder.id);
    EXPECT_EQ(indexRows(inFolder.id).value(0).folderName, "new");
    // The note in the subfolder keeps the old name, so reindexFolder does not descend into child
    // folders.
    EXPECT_EQ(indexRows(inChild.id).value(0).folderName, "child");
    EXPECT_TRUE(indexRows(trashed.id).isEmpty());
}

TEST_F(SearchIndexServiceTest, ConcurrentReindexesLeaveOneRowPerNote)
{
    const Note note = makeNote("race", "text");
    // Three threads, two spawned plus this one, each run 100 rounds of both re-index calls on the
    // same note; exactly one row must remain.
    const auto work = [&] {
        for (int round = 0; round < 100; ++round) {
            index->reindexNote(note.id);
            index->reindexNoteAfterWrite(note.id);
        }
    };
    std::thread first(work);
    std::thread second(work);
    work();
    first.join();
    second.join();
    EXPECT_EQ(indexRows(note.id).size(), 1);
    EXPECT_EQ(rowCount(), 1);
}

// Searches read through their own connection: a save and its re-index go ahead while a long
// query is still confirming its candidates.
TEST_F(SearchIndexServiceTest, SaveCompletesWhileALongQueryRuns)
{
    QString paste;
    for (int line = 0; paste.size() < 2000; ++line)
        paste += QStringLiteral("붙여 넣은 줄 %1 pasted line\n").arg(line);
    // Every note holds both ends of the paste but not the whole: all are candidates to confirm.
    const QString body = paste.left(40) + QStringLiteral("가나다 filler ").repeated(800) +
                         paste.right(40);
    // Saves here wait for no disk flush, so that they are short beside a search.
    db->execute(QStringLiteral("PRAGMA synchronous = OFF;"));
    db->execute(QStringLiteral("BEGIN;"));
    // The 1000 notes are inserted in one transaction and then indexed by a single rebuild.
    for (int number = 0; number < 1000; ++number) {
        Note note;
        note.title = QStringLiteral("bulk");
        note.plainText = body;
        noteRepository->insert(note);
    }
    db->execute(QStringLiteral("COMMIT;"));
    index->rebuild();
    Note edited = makeNote("edited", "before");

    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    std::atomic<bool> stop = false;
    // Searches for the paste over and over until told to stop; no note holds it whole.
    std::thread searcher([&] {
        while (!stop) {
            ++started;
            EXPECT_TRUE(search.search(paste).isEmpty());
            ++finished;
        }
    });
    int savesWithinOneSearch = 0;
    // At most 200 saves, stopping early once three of them have fallen within a single search.
    for (int saves = 0; saves < 200 && savesWithinOneSearch < 3;) {
        const int startedBefore = started;
        const int finishedBefore = finished;
        // A save is tried only while a search is in progress, that is, one has started but not
        // finished.
        if (startedBefore == finishedBefore) {
            std::this_thread::yield();
            continue;
        }
        edited = NoteUseCase::updatedNote(edited, "edited", QByteArray("{}"),
                                          QStringLiteral("after %1").arg(++saves));
        notes.save(edited);
        // If neither counter moved during the save, one search ran throughout it, so the save did
        // not wait for the search to end.
        if (started == startedBefore && finished == finishedBefore)
            ++savesWithinOneSearch;
    }
    stop = true;
    searcher.join();
    EXPECT_GE(savesWithinOneSearch, 1);
    // The last save's re-index reached the row.
    EXPECT_EQ(indexRows(edited.id).constFirst().body, edited.plainText);
}

TEST_F(SearchIndexServiceTest, FailedReindexKeepsTheOldRowAndThrows)
{
    const Note note = makeNote("before", "text");
    // The stored title is now "after" while the row still says "before".
    noteRepository->update(NoteUseCase::updatedNote(note, "after", QByteArray("{}"), "text"));
    breakIndexWrites();
    // reindexNote throws the database error, and the old row survives the failure.
    EXPECT_THROW(index->reindexNote(note.id), DatabaseError);
    EXPECT_EQ(indexRows(note.id).value(0).title, "before");
}

TEST_F(SearchIndexServiceTest, WorkAfterAWriteIsRetriedAtTheNextOperation)
{
    const Note note = makeNote("before", "text");
    const Folder folder = folders.createFolder("folder", std::nullopt);
    const Note filed = makeNote("filed", "text", folder.id);
    noteRepository->update(NoteUseCase::updatedNote(note, "after", QByteArray("{}"), "text"));
    folderRepository->rename(folder.id, "renamed");

    breakIndexWrites();
    // The AfterWrite variants swallow the failure and record it as pending work.
    EXPECT_NO_THROW(index->reindexNoteAfterWrite(note.id));
    EXPECT_NO_THROW(index->reindexFolderAfterWrite(folder.id));
    EXPECT_TRUE(index->hasPendingWork());
    EXPECT_EQ(indexRows(note.id).value(0).title, "before");

    repairIndexWrites();
    // A search runs the pending work first; "zzz" matches nothing and only triggers it.
    EXPECT_TRUE(index->search("zzz").isEmpty());
    EXPECT_FALSE(index->hasPendingWork());
    EXPECT_EQ(indexRows(note.id).value(0).title, "after");
    EXPECT_EQ(indexRows(filed.id).value(0).folderName, "renamed");
}

TEST_F(SearchIndexServiceTest, NoteIDsTaggedListsOnlyLiveNotes)
{
    const Tag tag = storedTag("tag");
    const Note live = makeNote("live", "");
    const Note trashed = makeNote("trashed", "");
    const Note untagged = makeNote("untagged", "");
    link(live.id, {tag.id});
    link(trashed.id, {tag.id});
    notes.moveToTrash(trashed.id);
    // The trashed note keeps its tag link but is left out; an unknown tag gives an empty list.
    EXPECT_EQ(index->noteIDsTagged(tag.id), QList<QUuid>{live.id});
    EXPECT_TRUE(index->noteIDsTagged(QUuid::createUuid()).isEmpty());
    Q_UNUSED(untagged);
}

TEST_F(SearchIndexServiceTest, RebuildIfStaleRestoresExactlyTheLiveNotes)
{
    const Tag tag = storedTag("태그");
    const Note first = makeNote("first", "one");
    const Note second = makeNote("second", "two");
    const Note trashed = makeNote("trashed", "three");
    link(second.id, {tag.id});
    index->reindexNote(second.id);
    notes.moveToTrash(trashed.id);
    // An index that matches the live notes is not rebuilt, and the call returns false.
    EXPECT_FALSE(index->rebuildIfStale());

    // Notes written behind the index's back: one missing, one stray row of a trashed note.
    db->transaction({{QStringLiteral("DELETE FROM note_fts WHERE rowid = (SELECT id FROM "
                                     "note_fts_key WHERE note_id = ?);"),
                      {DatabaseValue::uuid(first.id)}},
                     {QStringLiteral("DELETE FROM note_fts_key WHERE note_id = ?;"),
                      {DatabaseValue::uuid(first.id)}}});
    // A row for the trashed note, inserted straight into note_fts.
    db->execute(QStringLiteral("INSERT INTO note_fts (note_id, title, body, tags, folder_name) "
                               "VALUES (?, 'trashed', 'three', '', '');"),
                {DatabaseValue::uuid(trashed.id)});
    // The mismatch is detected and the index rebuilt: two rows remain, first is restored, second
    // keeps its tag and the trashed note's row is gone. A second check then finds nothing stale.
    EXPECT_TRUE(index->rebuildIfStale());
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(indexRows(first.id).size(), 1);
    EXPECT_EQ(indexRows(second.id).value(0).tags, QStringLiteral("태그"));
    EXPECT_TRUE(indexRows(trashed.id).isEmpty());
    EXPECT_FALSE(index->rebuildIfStale());

    // The rebuilt rows are keyed: a re-index replaces them instead of adding a second one.
    index->reindexNote(first.id);
    EXPECT_EQ(indexRows(first.id).size(), 1);
}

TEST_F(SearchIndexServiceTest, RebuildIfStaleCountsASecondRowOfOneNote)
{
    const Note note = makeNote("twice", "text");
    // A second row for a live note; rebuildIfStale must detect it and leave one.
    db->execute(QStringLiteral("INSERT INTO note_fts (note_id, title, body, tags, folder_name) "
                               "VALUES (?, 'twice', 'text', '', '');"),
                {DatabaseValue::uuid(note.id)});
    EXPECT_TRUE(index->rebuildIfStale());
    EXPECT_EQ(indexRows(note.id).size(), 1);
}

TEST_F(SearchIndexServiceTest, ReindexFindsTheRowByKeyNotByScan)
{
    // EXPLAIN QUERY PLAN gives its detail in column 3, which must show an equality lookup on the
    // virtual table rather than a scan.
    const QStringList plan =
        db->query(QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM note_fts WHERE rowid = "
                                 "(SELECT id FROM note_fts_key WHERE note_id = ?);"),
                  {DatabaseValue::text("X")},
                  [](const StatementRow &row) { return row.text(3).value_or(QString()); });
    EXPECT_TRUE(plan.join('\n').contains("VIRTUAL TABLE INDEX 0:="))
        << plan.join('\n').toStdString();
}

// A database made by the first four migrations, with an index filled the old way (rows found
// by note_id, one note holding two rows after an interleaved re-index), opens and is upgraded.
TEST(SearchIndexMigration, DatabaseOfFourMigrationsIsUpgraded)
{
    // Builds the old database by hand: schema_version first, then each migration up to version 4,
    // each in its own transaction with its version row.
    QTemporaryDir directory;
    const QString path = directory.filePath("Mossleaf.sqlite");
    const QString first = UuidText::toText(QUuid::createUuid());
    const QString second = UuidText::toText(QUuid::createUuid());
    {
        DatabaseManager db(path);
        db.execute(
            QStringLiteral("CREATE TABLE schema_version (version INTEGER PRIMARY KEY NOT NULL);"));
        for (const SchemaMigration &step : SchemaMigrator::migrations()) {
            if (step.version > 4)
                continue;
            QList<DatabaseManager::Statement> statements;
            for (const QString &sql : step.statements)
                statements.append({sql, {}});
            statements.append({QStringLiteral("INSERT INTO schema_version VALUES (?);"),
                               {DatabaseValue::integer(step.version)}});
            db.transaction(statements);
        }
        for (const QString &id : {first, second}) {
            db.execute(
                QStringLiteral("INSERT INTO note (id, title, document_json, plain_text, "
                               "created_at, updated_at) VALUES (?, 'old', x'', 'body', 0, 0);"),
                {DatabaseValue::text(id)});
        }
        const QString insert = QStringLiteral("INSERT INTO note_fts (note_id, title, body, tags, "
                                              "folder_name) VALUES (?, ?, '', '', '');");
        // Rows go straight into note_fts: a stale row for first, then one for second, then a
        // current row for first.
        db.execute(insert, {DatabaseValue::text(first), DatabaseValue::text("stale")});
        db.execute(insert, {DatabaseValue::text(second), DatabaseValue::text("old")});
        db.execute(insert, {DatabaseValue::text(first), DatabaseValue::text("old")});
    }

    // The database is reopened and migrated to the latest version.
    auto db = std::make_shared<DatabaseManager>(path);
    SchemaMigrator::migrate(*db);
    const auto versions = db->query(QStringLiteral("SELECT MAX(version) FROM schema_version;"), {},
                                    [](const StatementRow &row) { return *row.int64(0); });
    EXPECT_EQ(versions.value(0), SchemaMigrator::latestVersion());
    // After migration, first has exactly one keyed row, the later one titled "old", so the earlier
    // stale row was dropped.
    const auto titles = db->query(
        QStringLiteral("SELECT note_fts.title FROM note_fts JOIN note_fts_key k ON k.id = "
                       "note_fts.rowid WHERE k.note_id = ?;"),
        {DatabaseValue::text(first)},
        [](const StatementRow &row) { return row.text(0).value_or(QString()); });
    EXPECT_EQ(titles, QStringList{"old"});

    SearchIndexService index(db);
    // The upgraded index is not seen as stale.
    EXPECT_FALSE(index.rebuildIfStale());
    db->execute(QStringLiteral("UPDATE note SET title = 'new' WHERE id = ?;"),
                {DatabaseValue::text(first)});
    // After a direct title change, the re-index replaces the keyed row, leaving a single row
    // titled "new".
    index.reindexNote(*UuidText::fromText(first));
    const auto rows = db->query(QStringLiteral("SELECT title FROM note_fts WHERE note_id = ?;"),
                                {DatabaseValue::text(first)}, [](const StatementRow &row) {
                                    return row.text(0).value_or(QString());
                                });
    EXPECT_EQ(rows, QStringList{"new"});
    EXPECT_EQ(index.search("new").size(), 1);
}

} // namespace
} // namespace mossleaf
