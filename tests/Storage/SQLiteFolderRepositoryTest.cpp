/*
 * Tests SQLiteFolderRepository against a TestDatabase, with SQLiteNoteRepository on the same
 * connection so notes can be filed in folders. Each test builds a fresh fixture and inserts
 * folders and notes through the repositories. It then reads the state back through fetchAll,
 * noteCount or raw SQL counts. The rules checked are listing order, which writes stamp updatedAt,
 * refused writes that leave the table unchanged, silent no-ops on unknown ids, subtree deletion
 * that unfiles notes, and how the row mapper treats NULL or malformed columns.
 */
#include "Storage/SQLiteFolderRepository.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseError.h"
#include "Storage/SQLiteNoteRepository.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class SQLiteFolderRepositoryTest : public testing::Test
{
protected:
    // Inserts a folder with the Folder defaults for every field not passed in, and returns the
    // value written so tests can compare it with what fetchAll reads back.
    Folder insertFolder(const QString &name, const std::optional<QUuid> &parent = {},
                        qint64 sortIndex = 0)
    {
        Folder folder;
        folder.parentID = parent;
        folder.name = name;
        folder.sortIndex = sortIndex;
        folders.insert(folder);
        return folder;
    }

    // Fixes updatedAt at 1234.5 so a test can tell whether a folder deletion touched it. Trashing
    // follows the insert because moveToTrash changes nothing for an id that has no row yet.
    Note insertNote(const std::optional<QUuid> &folder, bool trashed = false)
    {
        Note note;
        note.folderID = folder;
        note.updatedAt = Date(1234.5);
        notes.insert(note);
        if (trashed)
            notes.moveToTrash(note.id);
        return note;
    }

    // Folder names in fetchAll order, so an ordering test can compare a single list.
    QList<QString> names()
    {
        QList<QString> result;
        for (const Folder &folder : folders.fetchAll())
            result.append(folder.name);
        return result;
    }

    // Looks a folder up by id through fetchAll. A miss records a non-fatal failure and returns a
    // default Folder, so the test still runs its remaining checks.
    Folder stored(const QUuid &id)
    {
        for (const Folder &folder : folders.fetchAll()) {
            if (folder.id == id)
                return folder;
        }
        ADD_FAILURE() << "no folder " << id.toString().toStdString();
        return {};
    }

    // Declared before the repositories because members are constructed in declaration order, so
    // database.db exists when folders and notes are built from it.
    TestDatabase database;
    SQLiteFolderRepository folders{database.db};
    SQLiteNoteRepository notes{database.db};
};

TEST_F(SQLiteFolderRepositoryTest, NewFolderDefaultsAndRoundTrip)
{
    // The table starts empty, so the final list holds exactly the two folders inserted here.
    EXPECT_TRUE(folders.fetchAll().isEmpty());
    // Taken before the Folder is constructed, so the times stamped by its constructor must be at
    // or after this.
    const Date before = Date::now();
    Folder folder;
    folder.name = QStringLiteral("Projects");
    EXPECT_FALSE(folder.id.isNull());
    EXPECT_EQ(folder.iconSystemName, "folder");
    EXPECT_EQ(folder.sortIndex, 0);
    EXPECT_TRUE(folder.isExpanded);
    EXPECT_GE(folder.createdAt, before);
    EXPECT_GE(folder.updatedAt, before);

    Folder child;
    child.parentID = folder.id;
    child.name = QStringLiteral("하위");
    child.colorHex = QStringLiteral("#FF8800");
    child.iconSystemName = QStringLiteral("star");
    child.sortIndex = -3;
    child.isExpanded = false;
    child.createdAt = Date(1700000000.5);
    child.updatedAt = Date(1700000001.25);
    folders.insert(folder);
    folders.insert(child);
    // child comes first because its sortIndex of -3 sorts before folder's 0, even though it was
    // inserted second. Equality also shows that the Hangul name, colour, icon, collapsed flag and
    // fractional timestamps survive storage.
    EXPECT_EQ(folders.fetchAll(), (QList<Folder>{child, folder}));
}

TEST_F(SQLiteFolderRepositoryTest, OrderedBySortIndexThenNameIgnoringAsciiCase)
{
    insertFolder(QStringLiteral("beta"));
    insertFolder(QStringLiteral("Alpha"));
    insertFolder(QStringLiteral("alpha2"));
    insertFolder(QStringLiteral("가나"));
    insertFolder(QStringLiteral("last"), std::nullopt, 5);
    insertFolder(QStringLiteral("first"), std::nullopt, -1);
    // Worked order: sortIndex -1 puts first at the head and 5 puts last at the end. The four
    // folders at 0 fall back to their names: Alpha and alpha2 compare without ASCII case ahead of
    // beta, and the Hangul name sorts after every ASCII letter.
    EXPECT_EQ(names(), (QList<QString>{"first", "Alpha", "alpha2", "beta", "가나", "last"}));
}

TEST_F(SQLiteFolderRepositoryTest, RenameAndMoveStampTheUpdateTime)
{
    Folder parent = insertFolder(QStringLiteral("parent"));
    Folder folder;
    folder.name = QStringLiteral("same");
    // An old updatedAt of 10 makes any stamp by rename visible.
    folder.updatedAt = Date(10);
    folders.insert(folder);

    const Date before = Date::now();
    // Renaming to the unchanged name still stamps updatedAt.
    folders.rename(folder.id, QStringLiteral("same"));
    EXPECT_GE(stored(folder.id).updatedAt, before);
    folders.rename(folder.id, QStringLiteral("  spaced  "));
    // Names are stored as given, with the surrounding spaces kept.
    EXPECT_EQ(stored(folder.id).name, "  spaced  ");

    folders.move(folder.id, parent.id);
    EXPECT_EQ(stored(folder.id).parentID, parent.id);
    // std::nullopt moves the folder back to the top level.
    folders.move(folder.id, std::nullopt);
    EXPECT_FALSE(stored(folder.id).parentID);
    // Both parent and folder are now top-level rows.
    EXPECT_EQ(
        database.count(QStringLiteral("SELECT COUNT(*) FROM folder WHERE parent_id IS NULL;")), 2);
    // Renames and moves leave createdAt as it was first inserted.
    EXPECT_EQ(stored(folder.id).createdAt, folder.createdAt);
}

TEST_F(SQLiteFolderRepositoryTest, ConstraintViolationsWriteNothing)
{
    const Folder folder = insertFolder(QStringLiteral("one"));
    // Re-inserting an existing id is refused.
    EXPECT_THROW(folders.insert(folder), DatabaseError);
    Folder orphan;
    orphan.name = QStringLiteral("orphan");
    orphan.parentID = QUuid::createUuid();
    try {
        folders.insert(orphan);
        FAIL() << "inserted a folder under a missing parent";
    } catch (const DatabaseError &error) {
        // A missing parent surfaces as a DatabaseError of kind stepFailed.
        EXPECT_EQ(error.kind(), DatabaseError::Kind::stepFailed);
    }
    // Moving under a parent id that names no folder is refused as well.
    EXPECT_THROW(folders.move(folder.id, QUuid::createUuid()), DatabaseError);
    // None of the three refused writes added a row or changed the stored folder.
    EXPECT_EQ(folders.fetchAll(), QList<Folder>{folder});

    // Names are neither unique nor checked.
    insertFolder(QStringLiteral("one"));
    EXPECT_EQ(names(), (QList<QString>{"one", "one"}));
}

TEST_F(SQLiteFolderRepositoryTest, WritesNamingNoFolderChangeNothing)
{
    const Folder folder = insertFolder(QStringLiteral("kept"));
    const QUuid missing = QUuid::createUuid();
    // Each write on an unknown id completes without throwing and affects no row.
    EXPECT_NO_THROW(folders.rename(missing, QStringLiteral("x")));
    EXPECT_NO_THROW(folders.move(missing, std::nullopt));
    EXPECT_NO_THROW(folders.remove(missing));
    // An unknown folder counts zero notes rather than failing.
    EXPECT_EQ(folders.noteCount(missing), 0);
    EXPECT_EQ(folders.fetchAll(), QList<Folder>{folder});
}

TEST_F(SQLiteFolderRepositoryTest, DeletingRemovesTheSubtreeAndUnfilesItsNotes)
{
    const Folder top = insertFolder(QStringLiteral("top"));
    const Folder middle = insertFolder(QStringLiteral("middle"), top.id);
    const Folder deepest = insertFolder(QStringLiteral("deepest"), middle.id);
    const Folder sibling = insertFolder(QStringLiteral("sibling"));
    const Note deepNote = insertNote(deepest.id);
    const Note trashedDeepNote = insertNote(deepest.id, true);
    const Note siblingNote = insertNote(sibling.id);

    // Removing top also takes middle and deepest; sibling and its note stay.
    folders.remove(top.id);

    EXPECT_EQ(names(), QList<QString>{"sibling"});
    // Notes of a removed folder, trashed ones included, become unfiled and keep updatedAt 1234.5,
    // so unfiling is not stamped as an edit.
    for (const Note &note : {deepNote, trashedDeepNote}) {
        const Note after = *notes.fetchNote(note.id);
        EXPECT_FALSE(after.folderID);
        EXPECT_EQ(after.updatedAt, note.updatedAt);
    }
    EXPECT_EQ(notes.fetchNote(siblingNote.id)->folderID, sibling.id);
}

TEST_F(SQLiteFolderRepositoryTest, NoteCountCountsLiveNotesFiledDirectly)
{
    const Folder folder = insertFolder(QStringLiteral("folder"));
    const Folder child = insertFolder(QStringLiteral("child"), folder.id);
    insertNote(folder.id);
    insertNote(folder.id);
    insertNote(folder.id, true);
    insertNote(child.id);
    // folder holds two live notes plus one trashed note, which gives 2. The note in child is not
    // added to its parent's count.
    EXPECT_EQ(folders.noteCount(folder.id), 2);
    EXPECT_EQ(folders.noteCount(child.id), 1);
}

TEST_F(SQLiteFolderRepositoryTest, DamagedColumnsTakeDefaultsButADamagedIdFails)
{
    const Date before = Date::now();
    // Feeds literal rows straight to the row mapper so that NULLs and wrong types reach it. The
    // columns run id, parent, name, colour, icon, sort index, expansion, creation time and update
    // time.
    const QList<Folder> mapped = database.db->query(
        QStringLiteral(
            "SELECT 'aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee', 'not-a-parent', NULL, NULL, "
            "NULL, NULL, NULL, NULL, NULL UNION ALL "
            "SELECT 'AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEF', NULL, 'n', '#fff', 'i', 'x', "
            "5, 'later', x'00';"),
        {}, &SQLiteFolderRepository::folder);
    ASSERT_EQ(mapped.size(), 2);
    const Folder &nulls = mapped.at(0);
    // A lower-case id is read and then formatted as upper-case text.
    EXPECT_EQ(UuidText::toText(nulls.id), "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    // A parent text that is not a uuid reads as no parent.
    EXPECT_FALSE(nulls.parentID);
    EXPECT_TRUE(nulls.name.isEmpty());
    EXPECT_FALSE(nulls.colorHex);
    // NULL name, colour, icon, sort index and expansion take the Folder defaults, and NULL times
    // fall back to the current time.
    EXPECT_EQ(nulls.iconSystemName, "folder");
    EXPECT_EQ(nulls.sortIndex, 0);
    EXPECT_TRUE(nulls.isExpanded);
    EXPECT_GE(nulls.createdAt, before);
    EXPECT_GE(nulls.updatedAt, before);
    const Folder &garbage = mapped.at(1);
    // Wrong types: text in the sort index reads 0, integer 5 in the expansion column reads true,
    // and text or blob times read as time 0.
    EXPECT_EQ(garbage.sortIndex, 0);
    EXPECT_TRUE(garbage.isExpanded);
    EXPECT_EQ(garbage.createdAt, Date(0));
    EXPECT_EQ(garbage.updatedAt, Date(0));

    // Foreign keys are switched off only to store a parent that names no folder.
    database.db->execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    database.db->execute(QStringLiteral(
        "INSERT INTO folder (id, parent_id, name, created_at, updated_at, is_expanded) VALUES "
        "('6F9619FF-8B86-D011-B42D-00C04FC964FF', 'nowhere', 'dangling', 0, 0, 0);"));
    database.db->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    const QList<Folder> listed = folders.fetchAll();
    ASSERT_EQ(listed.size(), 1);
    // The dangling parent text reads as no parent, and the stored 0 reads as collapsed.
    EXPECT_FALSE(listed.first().parentID);
    EXPECT_FALSE(listed.first().isExpanded);

    database.db->execute(QStringLiteral(
        "INSERT INTO folder (id, name, created_at, updated_at) VALUES ('broken', 'b', 0, 0);"));
    EXPECT_THROW(folders.fetchAll(), AppError);
}

} // namespace
