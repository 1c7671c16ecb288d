/*
 * Checks `NoteListFilter` equality and its id payload, then runs the note repository's list query
 * against a freshly migrated SQLite file. The `NoteListQueries` fixture gives each test its own
 * temporary directory, database and repositories. Helpers insert notes with chosen times and read
 * back titles in list order. The tests cover the 50-note recent cap, pinned notes coming first,
 * folders not including subfolders, trashed notes showing only in trash, and the three sort
 * orders.
 */
#include "Storage/NoteListFilter.h"
#include "Storage/DatabaseManager.h"
#include "Storage/NoteSortOrder.h"
#include "Storage/SQLiteFolderRepository.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteTagRepository.h"
#include "Storage/SchemaMigrator.h"

#include "QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

// Fixed UUIDs keep cases stable; the same UUID is used for a folder and a tag filter to show that
// the filter kind takes part in equality.
const QUuid firstID("{6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d}");
const QUuid secondID("{0a0b0c0d-1111-4222-8333-444455556666}");

TEST(NoteListFilterTest, EqualityFollowsCaseAndPayload)
{
    struct Case
    {
        const char *name;
        NoteListFilter left;
        NoteListFilter right;
        bool equal;
    };
    const Case cases[] = {
        {"same folder", NoteListFilter::folder(firstID), NoteListFilter::folder(firstID), true},
        {"same tag", NoteListFilter::tag(secondID), NoteListFilter::tag(secondID), true},
        {"favorites", NoteListFilter::favorites(), NoteListFilter::favorites(), true},
        {"recent", NoteListFilter::recent(), NoteListFilter::recent(), true},
        {"folder and tag with one UUID", NoteListFilter::folder(firstID),
         NoteListFilter::tag(firstID), false},
        {"different folders", NoteListFilter::folder(firstID), NoteListFilter::folder(secondID),
         false},
        {"all and recent", NoteListFilter::all(), NoteListFilter::recent(), false},
        {"trash and all", NoteListFilter::trash(), NoteListFilter::all(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both operand orders are checked, so `operator==` must be symmetric.
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
    }
    EXPECT_EQ(NoteListFilter::tag(firstID).id(), firstID);
    // Filters without a payload, such as `all()`, report no id.
    EXPECT_EQ(NoteListFilter::all().id(), std::nullopt);
}

// The schema is migrated before any repository touches the file. The shared pointer lets the three
// repositories use one connection.
std::shared_ptr<DatabaseManager> openMigrated(const QTemporaryDir &directory)
{
    auto db = std::make_shared<DatabaseManager>(directory.filePath("notes.sqlite"));
    SchemaMigrator::migrate(*db);
    return db;
}

// The list query of the real note repository over a fresh database file.
class NoteListQueries : public testing::Test
{
protected:
    // Created and updated times are set to the same value, so updated-time order is the numeric
    // order of the argument. The returned copy carries the generated id for later calls.
    Note addNote(const QString &title, double updatedAt, bool pinned = false)
    {
        Note note;
        note.title = title;
        note.createdAt = Date(updatedAt);
        note.updatedAt = Date(updatedAt);
        note.isPinned = pinned;
        notes.insert(note);
        return note;
    }

    QStringList titles(const NoteListFilter &filter,
                       NoteSortOrder sort = NoteSortOrder::updatedDescending)
    {
        QStringList result;
        for (const Note &note : notes.fetchNotes(filter, sort))
            result.append(note.title);
        return result;
    }

    // Member order matters: the directory is built before the database opens a file in it, and it
    // is destroyed after the database closes.
    QTemporaryDir directory;
    std::shared_ptr<DatabaseManager> db = openMigrated(directory);
    SQLiteNoteRepository notes{db};
    SQLiteFolderRepository folders{db};
    SQLiteTagRepository tags{db};
};

TEST_F(NoteListQueries, RecentKeepsAtMostFiftyLiveNotes)
{
    int added = 0;
    // `added` carries over between rounds, so the second round adds 50 more notes for 60 in total.
    // The expected sizes are 10, then the cap of 50.
    for (int count : {10, 60}) {
        SCOPED_TRACE(count);
        for (; added < count; ++added)
            addNote(QStringLiteral("note %1").arg(added), 1000 + added);
        EXPECT_EQ(titles(NoteListFilter::recent()).size(), std::min(count, 50));
    }
}

TEST_F(NoteListQueries, PinnedNotesLeadRecentEvenWhenOld)
{
    // Trace: the three pinned notes come first by updated time (30, 20, 10), although they are
    // older than every unpinned note. The 47 remaining slots take "new 54" down to "new 8".
    for (int i = 0; i < 55; ++i)
        addNote(QStringLiteral("new %1").arg(i), 5000 + i);
    addNote("old pinned 1", 10, true);
    addNote("old pinned 2", 30, true);
    addNote("old pinned 3", 20, true);
    const QStringList recent = titles(NoteListFilter::recent());
    ASSERT_EQ(recent.size(), 50);
    EXPECT_EQ(recent.mid(0, 4),
              QStringList({"old pinned 2", "old pinned 3", "old pinned 1", "new 54"}));
    EXPECT_EQ(recent.last(), "new 8");
}

TEST_F(NoteListQueries, FolderListsOnlyItsOwnNotes)
{
    Folder parent;
    parent.name = "부모";
    folders.insert(parent);
    Folder child;
    child.name = "자식";
    child.parentID = parent.id;
    folders.insert(child);
    Note inChild = addNote("in child", 1);
    // The note lives in the child only; the parent's filter stays empty, so a folder filter does
    // not include notes of its subfolders.
    notes.move(inChild.id, child.id);

    EXPECT_TRUE(titles(NoteListFilter::folder(parent.id)).isEmpty());
    EXPECT_EQ(titles(NoteListFilter::folder(child.id)), QStringList({"in child"}));
}

TEST_F(NoteListQueries, TrashedNoteShowsOnlyInTrash)
{
    Folder folder;
    folder.name = "폴더";
    folders.insert(folder);
    Tag tag;
    tag.name = "태그";
    tags.insert(tag);
    // Both notes are pinned, favorite, filed and tagged alike, so trashing is the only difference
    // between them.
    for (const char *title : {"trashed", "live"}) {
        Note note = addNote(title, 100, true);
        notes.setFavorite(note.id, true);
        notes.move(note.id, folder.id);
        tags.replaceTags(note.id, {tag.id});
        if (QString(title) == "trashed")
            notes.moveToTrash(note.id);
    }

    struct Case
    {
        const char *name;
        NoteListFilter filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"folder", NoteListFilter::folder(folder.id), {"live"}},
        {"tag", NoteListFilter::tag(tag.id), {"live"}},
        {"all", NoteListFilter::all(), {"live"}},
        {"favorites", NoteListFilter::favorites(), {"live"}},
        {"recent", NoteListFilter::recent(), {"live"}},
        {"trash", NoteListFilter::trash(), {"trashed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(c.filter), c.expected);
    }
}

TEST_F(NoteListQueries, TrashIsOrderedByLastChangeNotByTrashTime)
{
    // The newer note is trashed first, so ordering by trash time would list "older" first. The
    // expected order follows updatedAt instead.
    const Note older = addNote("older", 100);
    const Note newer = addNote("newer", 200);
    notes.moveToTrash(newer.id);
    notes.moveToTrash(older.id);
    EXPECT_EQ(titles(NoteListFilter::trash()), QStringList({"newer", "older"}));
}

TEST_F(NoteListQueries, SortOrdersWithinPinnedAndUnpinned)
{
    struct Spec
    {
        QString title;
        double createdAt;
        double updatedAt;
        bool pinned;
    };
    // Traces: by updated time the unpinned order is 50, 40, 30, 20, 10, 5. By created time it is 6
    // down to 1. The pinned note leads in each order even with the lowest times.
    const Spec specs[] = {
        {"banana", 1, 40, false}, {"Apple", 2, 10, false}, {"apple", 3, 30, false},
        {"", 4, 20, false},       {"한글", 5, 50, false},  {"9 lives", 6, 5, false},
        {"zeta pin", 7, 1, true},
    };
    for (const Spec &spec : specs) {
        Note note;
        note.title = spec.title;
        note.createdAt = Date(spec.createdAt);
        note.updatedAt = Date(spec.updatedAt);
        note.isPinned = spec.pinned;
        notes.insert(note);
    }

    EXPECT_EQ(titles(NoteListFilter::all(), NoteSortOrder::updatedDescending),
              QStringList({"zeta pin", "한글", "banana", "apple", "", "Apple", "9 lives"}));
    EXPECT_EQ(titles(NoteListFilter::all(), NoteSortOrder::createdDescending),
              QStringList({"zeta pin", "9 lives", "한글", "", "apple", "Apple", "banana"}));

    // By title the pinned note still leads, then the empty title, the digit, then "Apple" and
    // "apple" in either order, since case alone does not decide. "banana" comes next, with the
    // Hangul title last.
    const QStringList byTitle = titles(NoteListFilter::all(), NoteSortOrder::titleAscending);
    ASSERT_EQ(byTitle.size(), 7);
    EXPECT_EQ(byTitle.first(), "zeta pin");
    EXPECT_EQ(byTitle.at(1), "");
    EXPECT_EQ(byTitle.at(2), "9 lives");
    EXPECT_EQ(QSet<QString>(byTitle.begin() + 3, byTitle.begin() + 5),
              QSet<QString>({"Apple", "apple"}));
    EXPECT_EQ(byTitle.mid(5), QStringList({"banana", "한글"}));
}

} // namespace
