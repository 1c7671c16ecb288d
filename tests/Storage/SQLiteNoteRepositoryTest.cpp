/*
 * Tests SQLiteNoteRepository on a TestDatabase, with folder and tag repositories on the same
 * connection for filing and tagging notes. Helpers build notes with predictable titles, bodies,
 * hashes and times, insert them, and read them back by id or through fetchNotes with a filter and
 * sort order. The tests cover round trips, refused inserts, list filters, pin-first ordering, the
 * 50-note recent limit and which writes leave updatedAt alone. They also cover the guarded save
 * that compares the stored update time, trash purging, and how the row mapper handles damaged or
 * NULL columns.
 */
#include "Storage/SQLiteNoteRepository.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseError.h"
#include "Storage/Folder.h"
#include "Storage/SQLiteFolderRepository.h"
#include "Storage/SQLiteTagRepository.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class SQLiteNoteRepositoryTest : public testing::Test
{
protected:
    // createdAt is 1000 minus updatedAt, so ordering by creation runs opposite to ordering by
    // update. For example, updated 10 gives created 990 and updated 40 gives created 960. The
    // plainText and contentHash built from the title keep each note's columns distinct.
    Note makeNote(const QString &title, double updated, const std::optional<QUuid> &folder = {})
    {
        Note note;
        note.folderID = folder;
        note.title = title;
        note.documentJSON = QByteArray(R"({"type":"doc","content":[]})");
        note.plainText = title + QStringLiteral(" body");
        note.createdAt = Date(1000 - updated);
        note.updatedAt = Date(updated);
        note.contentHash = QStringLiteral("hash-") + title;
        return note;
    }

    // Returns the note exactly as written, for comparison with what the repository reads back.
    Note insertNote(const QString &title, double updated, const std::optional<QUuid> &folder = {})
    {
        const Note note = makeNote(title, updated, folder);
        notes.insert(note);
        return note;
    }

    QUuid insertFolder()
    {
        Folder folder;
        folder.name = QStringLiteral("folder");
        folders.insert(folder);
        return folder.id;
    }

    // Titles in fetchNotes order, newest update first unless another order is passed.
    QList<QString> titles(const NoteListFilter &filter,
                          NoteSortOrder sort = NoteSortOrder::updatedDescending)
    {
        QList<QString> result;
        for (const Note &note : notes.fetchNotes(filter, sort))
            result.append(note.title);
        return result;
    }

    // value() on an empty result throws, which fails the test at that point.
    Note stored(const QUuid &id) { return notes.fetchNote(id).value(); }

    void insertRawRow(const QString &values)
    {
        // Damaged rows cannot be written through the repository; bypass the foreign keys.
        database.db->execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
        // values must follow the column order given by SQLiteNoteRepository::columns().
        database.db->execute(QStringLiteral("INSERT INTO note (") +
                             SQLiteNoteRepository::columns() + QStringLiteral(") VALUES (") +
                             values + QStringLiteral(");"));
        // Switched back on so that later writes in the test are checked again.
        database.db->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    }

    // Constructed first, since members initialize in declaration order and each repository takes
    // database.db.
    TestDatabase database;
    SQLiteNoteRepository notes{database.db};
    SQLiteFolderRepository folders{database.db};
    SQLiteTagRepository tags{database.db};
};

TEST_F(SQLiteNoteRepositoryTest, EmptyTableYieldsNothing)
{
    // Every filter kind, including folder and tag ids that name nothing, gives an empty list.
    for (const NoteListFilter &filter :
         {NoteListFilter::all(), NoteListFilter::recent(), NoteListFilter::favorites(),
          NoteListFilter::trash(), NoteListFilter::folder(QUuid::createUuid()),
          NoteListFilter::tag(QUuid::createUuid())})
        EXPECT_TRUE(notes.fetchNotes(filter, NoteSortOrder::titleAscending).isEmpty());
    // fetchNote reports a missing id as an empty result rather than throwing.
    EXPECT_FALSE(notes.fetchNote(QUuid::createUuid()));
}

TEST_F(SQLiteNoteRepositoryTest, InsertedNoteReadsBackEqual)
{
    // A Hangul title and a time with microseconds check that text and fractional seconds survive
    // storage.
    Note text = makeNote(QStringLiteral("한글 제목"), 1700000000.123456, insertFolder());
    text.deletedAt = Date(1700000100.5);
    text.isFavorite = true;
    text.isPinned = true;
    text.source = NoteSource::importedAppleNotes;
    text.syncState = SyncState::conflict;
    Note diagram = makeNote(QStringLiteral("diagram"), 5);
    diagram.kind = NoteKind::diagram;
    // A diagram note with an empty document and empty plain text must read back equal too.
    diagram.documentJSON.clear();
    diagram.plainText.clear();
    for (const Note &note : {text, diagram}) {
        notes.insert(note);
        EXPECT_EQ(notes.fetchNote(note.id), note);
    }
    // Ids are stored as upper-case text without braces, and exactly one row matches that form.
    EXPECT_EQ(
        database.count(QStringLiteral("SELECT COUNT(*) FROM note WHERE id = ?;"),
                       {DatabaseValue::text(text.id.toString(QUuid::WithoutBraces).toUpper())}),
        1);
}

TEST_F(SQLiteNoteRepositoryTest, InsertRefusesDuplicateIdsAndMissingFolders)
{
    const Note note = insertNote(QStringLiteral("original"), 1);
    Note duplicate = note;
    duplicate.title = QStringLiteral("copy");
    // Inserting an existing id throws and leaves the first row's title in place.
    EXPECT_THROW(notes.insert(duplicate), DatabaseError);
    EXPECT_EQ(stored(note.id).title, "original");

    const Note orphan = makeNote(QStringLiteral("orphan"), 1, QUuid::createUuid());
    try {
        notes.insert(orphan);
        FAIL() << "a note was filed in a missing folder";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::stepFailed);
        // The error carries SQLite's own foreign key message.
        EXPECT_EQ(error.text(), "FOREIGN KEY constraint failed");
    }
    // No row was written for the refused note.
    EXPECT_FALSE(notes.fetchNote(orphan.id));
}

TEST_F(SQLiteNoteRepositoryTest, FiltersSelectTheirNotes)
{
    const QUuid folder = insertFolder();
    const QUuid otherFolder = insertFolder();
    const Note inFolder = insertNote(QStringLiteral("inFolder"), 10, folder);
    insertNote(QStringLiteral("inOtherFolder"), 20, otherFolder);
    const Note favourite = insertNote(QStringLiteral("favourite"), 30);
    notes.setFavorite(favourite.id, true);
    const Note tagged = insertNote(QStringLiteral("tagged"), 40);
    const Note trashed = insertNote(QStringLiteral("trashed"), 50, folder);
    notes.setFavorite(trashed.id, true);
    // trashed is a favourite, tagged and filed in folder, so its absence from the live cases below
    // shows that each of those filters leaves out trashed notes.
    notes.moveToTrash(trashed.id);
    Tag tag;
    tag.name = QStringLiteral("work");
    tags.insert(tag);
    tags.replaceTags(tagged.id, {tag.id});
    tags.replaceTags(trashed.id, {tag.id});

    // Expected lists run newest update first: tagged 40, favourite 30, inOtherFolder 20, inFolder
    // 10. inFolder is the only live note in folder.
    const struct
    {
        NoteListFilter filter;
        QList<QString> titles;
    } cases[] = {
        {NoteListFilter::all(), {"tagged", "favourite", "inOtherFolder", "inFolder"}},
        {NoteListFilter::recent(), {"tagged", "favourite", "inOtherFolder", "inFolder"}},
        {NoteListFilter::folder(folder), {"inFolder"}},
        {NoteListFilter::tag(tag.id), {"tagged"}},
        {NoteListFilter::favorites(), {"favourite"}},
        {NoteListFilter::trash(), {"trashed"}},
    };
    for (const auto &[filter, expected] : cases)
        EXPECT_EQ(titles(filter), expected) << int(filter.kind());
    // A trashed note is hidden from the live lists but can still be read by id.
    EXPECT_EQ(stored(trashed.id).title, "trashed");
}

TEST_F(SQLiteNoteRepositoryTest, PinnedNotesComeFirstInEverySortOrder)
{
    insertNote(QStringLiteral("beta"), 30);
    insertNote(QStringLiteral("Alpha"), 10);
    insertNote(QStringLiteral("가나다"), 20);
    insertNote(QStringLiteral("alpha2"), 40);
    const Note pinned = insertNote(QStringLiteral("zulu"), 5);
    // Pins through SQL directly. zulu has the oldest update time, 5, yet it heads every order
    // below.
    database.db->execute(QStringLiteral("UPDATE note SET is_pinned = 1 WHERE id = ?;"),
                         {DatabaseValue::uuid(pinned.id)});

    // Unpinned order by update is alpha2 40, beta 30, 가나다 20, Alpha 10. Their creation times are
    // 960, 970, 980 and 990, which reverses that list.
    const struct
    {
        NoteSortOrder sort;
        QList<QString> titles;
    } cases[] = {
        // createdAt runs opposite to updatedAt in makeNote.
        {NoteSortOrder::updatedDescending, {"zulu", "alpha2", "beta", "가나다", "Alpha"}},
        {NoteSortOrder::createdDescending, {"zulu", "Alpha", "가나다", "beta", "alpha2"}},
        // NOCASE folds ASCII letters only; Hangul sorts after them by code point.
        {NoteSortOrder::titleAscending, {"zulu", "Alpha", "alpha2", "beta", "가나다"}},
    };
    // all and recent agree here because only five notes exist.
    for (const auto &[sort, expected] : cases) {
        EXPECT_EQ(titles(NoteListFilter::all(), sort), expected) << int(sort);
        EXPECT_EQ(titles(NoteListFilter::recent(), sort), expected) << int(sort);
    }
}

TEST_F(SQLiteNoteRepositoryTest, RecentIsLimitedTo50AndKeepsOldPinnedNotes)
{
    // Pinned but the oldest, with update time 1 against 100 to 159 for the notes added below.
    const Note oldPinned = insertNote(QStringLiteral("old pinned"), 1);
    database.db->execute(QStringLiteral("UPDATE note SET is_pinned = 1 WHERE id = ?;"),
                         {DatabaseValue::uuid(oldPinned.id)});
    for (int index = 0; index < 60; ++index)
        insertNote(QStringLiteral("note %1").arg(index), 100 + index);

    const QList<Note> recent =
        notes.fetchNotes(NoteListFilter::recent(), NoteSortOrder::updatedDescending);
    // 61 notes exist, but recent returns 50: the pinned note first, then the newest unpinned ones,
    // starting with note 59 updated at 159.
    ASSERT_EQ(recent.size(), 50);
    EXPECT_EQ(recent.first().id, oldPinned.id);
    EXPECT_EQ(recent.at(1).title, "note 59");
    // The all filter applies no limit.
    EXPECT_EQ(notes.fetchNotes(NoteListFilter::all(), NoteSortOrder::updatedDescending).size(), 61);
}

TEST_F(SQLiteNoteRepositoryTest, SingleColumnWritesLeaveTheUpdateTimeAlone)
{
    const QUuid folder = insertFolder();
    const Note note = insertNote(QStringLiteral("note"), 1234.5678);

    notes.moveToTrash(note.id);
    // The first trash stamps deletedAt with the current time.
    const Date firstTrash = *stored(note.id).deletedAt;
    EXPECT_GE(firstTrash, Date::now().addingSeconds(-60));
    // Backdating deleted_at to 1 shows that trashing an already trashed note stamps it again
    // rather than keeping the old time.
    database.db->execute(QStringLiteral("UPDATE note SET deleted_at = 1 WHERE id = ?;"),
                         {DatabaseValue::uuid(note.id)});
    notes.moveToTrash(note.id);
    EXPECT_GE(*stored(note.id).deletedAt, firstTrash);

    notes.restoreFromTrash(note.id);
    EXPECT_FALSE(stored(note.id).deletedAt);
    notes.setFavorite(note.id, true);
    EXPECT_TRUE(stored(note.id).isFavorite);
    notes.move(note.id, folder);
    EXPECT_EQ(titles(NoteListFilter::folder(folder)), QList<QString>{"note"});
    notes.move(note.id, std::nullopt);
    EXPECT_FALSE(stored(note.id).folderID);
    EXPECT_TRUE(titles(NoteListFilter::folder(folder)).isEmpty());
    EXPECT_EQ(titles(NoteListFilter::all()), QList<QString>{"note"});

    // Trash, restore, favourite and move all left updatedAt at 1234.5678.
    EXPECT_EQ(stored(note.id).updatedAt, note.updatedAt);
    // Moving into a folder that does not exist throws.
    EXPECT_THROW(notes.move(note.id, QUuid::createUuid()), DatabaseError);
}

TEST_F(SQLiteNoteRepositoryTest, WritesNamingNoNoteChangeNothingAndReportNothing)
{
    const Note note = insertNote(QStringLiteral("note"), 1);
    const QUuid missing = QUuid::createUuid();
    Note ghost = makeNote(QStringLiteral("ghost"), 2);
    // ghost was never inserted: the unconditional update does nothing, and the guarded one reports
    // false.
    EXPECT_NO_THROW(notes.update(ghost));
    EXPECT_FALSE(notes.update(ghost, ghost.updatedAt));
    EXPECT_NO_THROW(notes.moveToTrash(missing));
    EXPECT_NO_THROW(notes.restoreFromTrash(missing));
    EXPECT_NO_THROW(notes.setFavorite(missing, true));
    EXPECT_NO_THROW(notes.move(missing, std::nullopt));
    EXPECT_NO_THROW(notes.deletePermanently(missing));
    // Only the one real note remains, unchanged.
    EXPECT_EQ(notes.fetchNotes(NoteListFilter::all(), NoteSortOrder::updatedDescending),
              QList<Note>{note});
}

TEST_F(SQLiteNoteRepositoryTest, PurgeRemovesOnlyNotesTrashedBeforeTheCutoff)
{
    const Note live = insertNote(QStringLiteral("live"), 1);
    const Note older = insertNote(QStringLiteral("older"), 2);
    const Note atCutoff = insertNote(QStringLiteral("atCutoff"), 3);
    const Note newer = insertNote(QStringLiteral("newer"), 4);
    // Sets deleted_at directly so the times straddle the cutoff by a millisecond.
    const auto trashAt = [&](const Note &note, double time) {
        database.db->execute(QStringLiteral("UPDATE note SET deleted_at = ? WHERE id = ?;"),
                             {DatabaseValue::real(time), DatabaseValue::uuid(note.id)});
    };
    trashAt(older, 999.999);
    trashAt(atCutoff, 1000);
    trashAt(newer, 1000.001);

    // A cutoff of 1000 removes only the note trashed at 999.999. The note trashed exactly at 1000
    // stays, so only times strictly before the cutoff count. The never-trashed live note is
    // untouched.
    notes.purgeTrash(Date(1000));

    EXPECT_TRUE(notes.fetchNote(live.id));
    EXPECT_FALSE(notes.fetchNote(older.id));
    EXPECT_TRUE(notes.fetchNote(atCutoff.id));
    EXPECT_TRUE(notes.fetchNote(newer.id));
    // deletePermanently removes even a note that is not in the trash.
    notes.deletePermanently(live.id);
    EXPECT_FALSE(notes.fetchNote(live.id));
}

TEST_F(SQLiteNoteRepositoryTest, GuardedSaveWritesOnlyWhileTheStoredTimeIsUnchanged)
{
    const Note original = insertNote(QStringLiteral("original"), 1700000000.25);
    Note edited = original;
    edited.title = QStringLiteral("edited");
    edited.documentJSON = QByteArray("{\"edited\":true}");
    edited.plainText = QStringLiteral("edited body");
    edited.contentHash = QStringLiteral("edited-hash");
    edited.updatedAt = Date(1700000060.75);

    // The expected time is 1 ms off the stored one, so nothing is written, the call returns false
    // and the row is unchanged.
    EXPECT_FALSE(notes.update(edited, original.updatedAt.addingSeconds(0.001)));
    EXPECT_EQ(stored(original.id), original);

    // The expected time matches the stored one exactly, so edited is written and the call returns
    // true.
    EXPECT_TRUE(notes.update(edited, original.updatedAt));
    EXPECT_EQ(stored(original.id), edited);

    // The stored time moved on: the copy still expecting the old one no longer writes.
    EXPECT_FALSE(notes.update(original, original.updatedAt));
    EXPECT_EQ(stored(original.id), edited);
}

TEST_F(SQLiteNoteRepositoryTest, GuardedSaveKeepsTrashFavouritePinFolderAndSyncChanges)
{
    const QUuid folder = insertFolder();
    const Note loaded = insertNote(QStringLiteral("loaded"), 100);
    // While an editor holds `loaded`, other parts of the application change the note.
    notes.setFavorite(loaded.id, true);
    notes.move(loaded.id, folder);
    notes.moveToTrash(loaded.id);
    database.db->execute(
        QStringLiteral("UPDATE note SET is_pinned = 1, sync_state = 'synced' WHERE id = ?;"),
        {DatabaseValue::uuid(loaded.id)});
    const Note changedElsewhere = stored(loaded.id);

    Note autosave = loaded;
    autosave.title = QStringLiteral("typed");
    autosave.documentJSON = QByteArray("{\"typed\":1}");
    autosave.plainText = QStringLiteral("typed body");
    autosave.contentHash = QStringLiteral("typed-hash");
    autosave.updatedAt = Date(200);
    // The guarded save succeeds because none of the other changes moved the stored update time off
    // 100.
    ASSERT_TRUE(notes.update(autosave, loaded.updatedAt));

    // Only title, document, plain text, hash and update time come from autosave. Favourite,
    // folder, trash, pin and sync state keep the values set elsewhere.
    Note expected = changedElsewhere;
    expected.title = autosave.title;
    expected.documentJSON = autosave.documentJSON;
    expected.plainText = autosave.plainText;
    expected.contentHash = autosave.contentHash;
    expected.updatedAt = autosave.updatedAt;
    EXPECT_EQ(stored(loaded.id), expected);
}

TEST_F(SQLiteNoteRepositoryTest, UnconditionalUpdateWritesEveryColumnButIdAndCreation)
{
    const QUuid folder = insertFolder();
    const Note original = insertNote(QStringLiteral("original"), 100);
    Note changed = makeNote(QStringLiteral("changed"), 300, folder);
    changed.id = original.id;
    changed.deletedAt = Date(400);
    changed.isFavorite = true;
    changed.isPinned = true;
    changed.source = NoteSource::oneDrive;
    changed.syncState = SyncState::error;
    changed.kind = NoteKind::diagram;

    // An update without an expected time writes every field of changed.
    notes.update(changed);

    Note expected = changed;
    // createdAt stays at the original 900 (1000 minus 100), not changed's 700.
    expected.createdAt = original.createdAt;
    EXPECT_EQ(stored(original.id), expected);
}

TEST_F(SQLiteNoteRepositoryTest, UnreadableColumnsTakeTheirDefaults)
{
    const QString id = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Columns run id, folder, title, document, plain text, created, updated, deleted, favourite,
    // pinned, source, hash, sync state and kind. The id is written in lower case, and most values
    // have a wrong type or an unknown spelling.
    insertRawRow(QStringLiteral("'%1', 'not-a-folder', x'C3A9', 'text body', x'FF', 'x', 7, "
                                "NULL, 9, 'yes', 'Local', 42, 'SYNCED', 'svg'")
                     .arg(id.toLower()));
    // Looked up by text the row would need the upper-case id; a list reads it either way.
    const QList<Note> listed =
        notes.fetchNotes(NoteListFilter::all(), NoteSortOrder::updatedDescending);
    ASSERT_EQ(listed.size(), 1);
    const Note &note = listed.first();
    EXPECT_EQ(UuidText::toText(note.id), id);
    // A folder text that is not a uuid reads as no folder. Blob bytes in text columns are decoded
    // as UTF-8, and text in the document column is read as its bytes.
    EXPECT_FALSE(note.folderID);
    EXPECT_EQ(note.title, QStringLiteral("é"));
    EXPECT_EQ(note.documentJSON, QByteArray("text body"));
    EXPECT_EQ(note.plainText, QString::fromUtf8("\xff"));
    // Text in a time column reads as 0, while integer 7 reads as 7 seconds.
    EXPECT_EQ(note.createdAt, Date(0));
    EXPECT_EQ(note.updatedAt, Date(7));
    EXPECT_FALSE(note.deletedAt);
    // Integer 9 reads as true, but the text 'yes' reads as false.
    EXPECT_TRUE(note.isFavorite);
    EXPECT_FALSE(note.isPinned);
    // 'Local' reads as local, while 'SYNCED' and 'svg' match no case and fall back to notSynced
    // and text.
    EXPECT_EQ(note.source, NoteSource::local);
    // Integer 42 in the hash column reads as the text 42.
    EXPECT_EQ(note.contentHash, "42");
    EXPECT_EQ(note.syncState, SyncState::notSynced);
    EXPECT_EQ(note.kind, NoteKind::text);
}

TEST_F(SQLiteNoteRepositoryTest, NullColumnsTakeTheirDefaults)
{
    // The schema forbids these NULLs, so feed the row mapper directly.
    const Date before = Date::now();
    // NULL in every column after the id: the times fall back to the current time and the other
    // fields to empty values or the Note defaults.
    const QList<Note> mapped = database.db->query(
        QStringLiteral("SELECT '6F9619FF-8B86-D011-B42D-00C04FC964FF', NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL;"),
        {}, &SQLiteNoteRepository::note);
    ASSERT_EQ(mapped.size(), 1);
    const Note &note = mapped.first();
    EXPECT_FALSE(note.folderID);
    EXPECT_TRUE(note.title.isEmpty());
    EXPECT_TRUE(note.documentJSON.isEmpty());
    EXPECT_TRUE(note.plainText.isEmpty());
    EXPECT_GE(note.createdAt, before);
    EXPECT_GE(note.updatedAt, before);
    EXPECT_FALSE(note.deletedAt);
    EXPECT_FALSE(note.isFavorite);
    EXPECT_FALSE(note.isPinned);
    EXPECT_EQ(note.source, NoteSource::local);
    EXPECT_TRUE(note.contentHash.isEmpty());
    EXPECT_EQ(note.syncState, SyncState::notSynced);
    EXPECT_EQ(note.kind, NoteKind::text);
}

TEST_F(SQLiteNoteRepositoryTest, DamagedIdentifierFailsTheWholeRead)
{
    insertNote(QStringLiteral("good"), 1);
    const QString rest = QStringLiteral(", NULL, 't', x'', '', 0, 0, NULL, 0, 0, 'local', '', "
                                        "'notSynced', 'text'");
    // The rejected id forms include empty text, a blob, a braced uuid and an integer.
    for (const QString &badId :
         {QStringLiteral("'not an id'"), QStringLiteral("''"), QStringLiteral("x'00'"),
          QStringLiteral("'{6F9619FF-8B86-D011-B42D-00C04FC964FF}'"), QStringLiteral("12")}) {
        // Clears the previous bad row, so each pass holds the good note plus exactly one bad row.
        database.db->execute(QStringLiteral("DELETE FROM note WHERE title = 't';"));
        insertRawRow(badId + rest);
        try {
            notes.fetchNotes(NoteListFilter::all(), NoteSortOrder::updatedDescending);
            ADD_FAILURE() << "read a row with id " << badId.toStdString();
        } catch (const AppError &error) {
            // A single bad row fails the whole list with documentCorrupted, not just that row.
            EXPECT_EQ(error, AppError::documentCorrupted());
        }
    }
    // A NULL id also fails the mapper.
    EXPECT_THROW(
        database.db->query(QStringLiteral("SELECT NULL, NULL, NULL, NULL, NULL, NULL, "
                                          "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL;"),
                           {}, &SQLiteNoteRepository::note),
        AppError);
}

} // namespace
