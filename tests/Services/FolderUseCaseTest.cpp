/*
 * Exercises the folder use case on the shared test database: creating, renaming, moving, deleting
 * and counting folders. Each test compares what the use case returns with what the repository
 * holds, and checks the search index, whose rows carry the folder's name for each note.
 */
#include "UseCaseTestDatabase.h"

#include "QtPrinters.h"
#include "Services/FolderMoveError.h"

namespace mossleaf {
namespace {

class FolderUseCaseTest : public UseCaseTestDatabase
{
protected:
    // Scans every stored folder; gives nullopt when the id is absent, as after a delete.
    std::optional<Folder> stored(const QUuid &id)
    {
        for (const Folder &folder : folders.folders()) {
            if (folder.id == id)
                return folder;
        }
        return std::nullopt;
    }
};

TEST_F(FolderUseCaseTest, CreateTrimsNamesAndFallsBackForBlanks)
{
    struct Case
    {
        QString name;
        QString stored;
    };
    // Empty and whitespace-only names, tabs and newlines included, are stored as "새 폴더"; other
    // names are stored trimmed.
    const Case cases[] = {{"", QStringLiteral("새 폴더")},
                          {" \t ", QStringLiteral("새 폴더")},
                          {" \n Work \n", "Work"},
                          {"Work", "Work"}};
    for (const Case &sample : cases) {
        const Folder folder = folders.createFolder(sample.name, std::nullopt);
        EXPECT_EQ(folder.name, sample.stored);
        // The stored folder must equal the returned one in every compared field.
        EXPECT_EQ(stored(folder.id), folder);
    }
    const Folder parent = folders.createFolder("parent", std::nullopt);
    const Folder child = folders.createFolder("child", parent.id);
    EXPECT_EQ(stored(child.id)->parentID, parent.id);
    // Names need not be unique: another "Work" keeps its name.
    EXPECT_EQ(folders.createFolder("Work", std::nullopt).name, "Work");
}

TEST_F(FolderUseCaseTest, RenameReindexesTheFoldersNotes)
{
    const Folder folder = folders.createFolder("Before", std::nullopt);
    const Note note = makeNote("", "", folder.id);
    folders.renameFolder(folder.id, "  Quarterly  ");
    EXPECT_EQ(stored(folder.id)->name, "Quarterly");
    // A lower-case prefix of the new name finds the note and the old name no longer does, so
    // renaming rewrote the note's index row.
    EXPECT_EQ(hitIDs(search.search("quarter")), QList<QUuid>{note.id});
    EXPECT_TRUE(search.search("before").isEmpty());

    const Folder renamed = *stored(folder.id);
    // A blank name leaves the folder exactly as it was.
    folders.renameFolder(folder.id, " \n ");
    EXPECT_EQ(stored(folder.id), renamed);
}

TEST_F(FolderUseCaseTest, MoveRefusesCyclesAndAllowsTopLevel)
{
    const Folder root = folders.createFolder("root", std::nullopt);
    const Folder child = folders.createFolder("child", root.id);
    const Folder grandchild = folders.createFolder("grandchild", child.id);
    const Folder other = folders.createFolder("other", std::nullopt);

    // Moving root into itself, its child or its grandchild is each refused with the same message.
    for (const QUuid &target : {root.id, child.id, grandchild.id}) {
        try {
            folders.moveFolder(root.id, target);
            ADD_FAILURE() << "moved below itself";
        } catch (const FolderMoveError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("폴더를 자기 자신이나 그 하위 폴더 안으로 옮길 수 없습니다."));
        }
    }
    // After the refusals root is still top level.
    EXPECT_FALSE(stored(root.id)->parentID);

    folders.moveFolder(root.id, other.id);
    EXPECT_EQ(stored(root.id)->parentID, other.id);
    // A nullopt target makes the folder top level.
    folders.moveFolder(grandchild.id, std::nullopt);
    EXPECT_FALSE(stored(grandchild.id)->parentID);
}

TEST_F(FolderUseCaseTest, DeleteUnfilesAndReindexesNotesOfTheWholeSubtree)
{
    const Folder parent = folders.createFolder("Parentfolder", std::nullopt);
    const Folder child = folders.createFolder("Childfolder", parent.id);
    const Folder sibling = folders.createFolder("Siblingfolder", std::nullopt);
    const Note direct = makeNote("", "", parent.id);
    const Note nested = makeNote("", "", child.id);
    const Note elsewhere = makeNote("", "", sibling.id);
    // A trashed note in the child folder checks that trashed notes are also unfiled.
    const Note trashed = makeNote("", "", child.id);
    notes.moveToTrash(trashed.id);

    folders.deleteFolder(parent.id);
    EXPECT_FALSE(stored(parent.id));
    EXPECT_FALSE(stored(child.id));
    EXPECT_FALSE(notes.note(direct.id)->folderID);
    EXPECT_FALSE(notes.note(nested.id)->folderID);
    EXPECT_FALSE(notes.note(trashed.id)->folderID);
    EXPECT_TRUE(search.search("parentfolder").isEmpty());
    EXPECT_TRUE(search.search("childfolder").isEmpty());
    // Unfiled live notes keep index rows with an empty folder name, while a note outside the
    // deleted subtree keeps its folder's name.
    EXPECT_EQ(indexRows(direct.id).value(0).folderName, "");
    EXPECT_EQ(indexRows(nested.id).value(0).folderName, "");
    EXPECT_EQ(indexRows(elsewhere.id).value(0).folderName, "Siblingfolder");
    // The trashed note has no index row at all.
    EXPECT_TRUE(indexRows(trashed.id).isEmpty());
}

TEST_F(FolderUseCaseTest, NoteCountCountsLiveNotesDirectlyInTheFolder)
{
    const Folder folder = folders.createFolder("f", std::nullopt);
    const Folder child = folders.createFolder("c", folder.id);
    makeNote("", "", folder.id);
    makeNote("", "", child.id);
    notes.moveToTrash(makeNote("", "", folder.id).id);
    // Only the one live note filed directly in the folder counts: the child folder's note and the
    // trashed note are left out.
    EXPECT_EQ(folders.noteCount(folder.id), 1);
    // Deleting an unknown folder id does nothing and does not throw.
    EXPECT_NO_THROW(folders.deleteFolder(QUuid::createUuid()));
}

} // namespace
} // namespace mossleaf
