/*
 * Drives SidebarViewModel against a real database through its folder and tag use cases. Each test
 * edits rows, waits with finish for the model's returned future, then reads what the model
 * published, its selection and its error message. The tests pin down that loading happens only on
 * reload, that an overtaken reload publishes nothing, that a failed fetch or edit leaves earlier
 * state alone, and that the selection moves off deleted rows before folders are published.
 */
#include "SidebarTestDatabase.h"

#include "Services/StorageExecutor.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

using namespace mossleaf;

namespace {

// Adds helpers that flatten the model's published folder and tag lists into names for one-line
// comparisons.
class SidebarViewModelTest : public SidebarTestDatabase
{
protected:
    QStringList folderNames() const
    {
        QStringList names;
        for (const Folder &folder : model->folders())
            names.append(folder.name);
        return names;
    }

    QStringList tagNames() const
    {
        QStringList names;
        for (const Tag &tag : model->tags())
            names.append(tag.name);
        return names;
    }
};

TEST_F(SidebarViewModelTest, StartsEmptyAndLoadsOnlyOnReload)
{
    folders.createFolder(QStringLiteral("Inbox"), std::nullopt);
    tags.createTag(QStringLiteral("work"));
    // The short wait gives any background work a chance to run, so the empty lists that follow
    // show the model does not load on its own.
    QTest::qWait(20);
    EXPECT_TRUE(model->folders().isEmpty());
    EXPECT_TRUE(model->tags().isEmpty());
    EXPECT_EQ(model->selection(), SidebarSelection::all());
    EXPECT_FALSE(model->errorMessage().has_value());

    QStringList published;
    QObject::connect(model.get(), &SidebarViewModel::foldersChanged,
                     [&] { published.append("folders"); });
    QObject::connect(model.get(), &SidebarViewModel::tagsChanged,
                     [&] { published.append("tags"); });
    finish(model->reload());
    // A reload publishes folders before tags; the handlers record that order.
    EXPECT_EQ(published, (QStringList{"folders", "tags"}));
    EXPECT_EQ(folderNames(), QStringList{"Inbox"});
    EXPECT_EQ(tagNames(), QStringList{"work"});
}

TEST_F(SidebarViewModelTest, AReloadOvertakenByAnotherPublishesNothing)
{
    folders.createFolder(QStringLiteral("Inbox"), std::nullopt);
    QSignalSpy foldersPublished(model.get(), &SidebarViewModel::foldersChanged);
    QSignalSpy tagsPublished(model.get(), &SidebarViewModel::tagsChanged);
    // Both reloads wait behind a held storage job, so the second starts before the first ends.
    QSemaphore gate;
    // Occupies the storage executor with a job that blocks on the gate, so both reloads are queued
    // before either can run.
    StorageExecutor::attempt([&gate] { gate.acquire(); });
    const QFuture<void> first = model->reload();
    const QFuture<void> second = model->reload();
    gate.release();
    finish(second);
    // The first reload must still finish even though its results are dropped; one publish of each
    // list means only the second reload delivered.
    finish(first);
    EXPECT_EQ(foldersPublished.count(), 1);
    EXPECT_EQ(tagsPublished.count(), 1);
    EXPECT_EQ(folderNames(), QStringList{"Inbox"});
}

TEST_F(SidebarViewModelTest, AFailedFetchKeepsWhatItCouldNotReplace)
{
    struct Case
    {
        const char *breaking;
        QStringList foldersAfter;
        QStringList tagsAfter;
    };
    // With the folder table gone neither list changes from "old". With only the tag tables gone
    // the folders still refresh, so the list becomes new then old, while tags keep the old list.
    const Case cases[] = {
        {"DROP TABLE folder;", {"old"}, {"old"}},
        {"DROP TABLE note_tag; DROP TABLE tag;", {"new", "old"}, {"old"}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.breaking);
        // Each case gets its own database so the dropped tables cannot reach the fixture or the
        // next case.
        ServiceDatabase database;
        SidebarViewModel sidebar(database.folders, database.tags);
        database.folders.createFolder(QStringLiteral("old"), std::nullopt);
        database.tags.createTag(QStringLiteral("old"));
        finish(sidebar.reload());
        database.folders.createFolder(QStringLiteral("new"), std::nullopt);
        database.tags.createTag(QStringLiteral("new"));
        // The case text is split at semicolons and each statement is run by itself.
        for (const QString &statement :
             QString::fromLatin1(test.breaking).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            database.db->execute(statement.trimmed());

        finish(sidebar.reload());
        QStringList folderNames;
        for (const Folder &folder : sidebar.folders())
            folderNames.append(folder.name);
        QStringList tagNames;
        for (const Tag &tag : sidebar.tags())
            tagNames.append(tag.name);
        EXPECT_EQ(folderNames, test.foldersAfter);
        EXPECT_EQ(tagNames, test.tagsAfter);
        // Besides keeping the old lists, the failure must leave a non-empty error message.
        ASSERT_TRUE(sidebar.errorMessage().has_value());
        EXPECT_FALSE(sidebar.errorMessage()->isEmpty());
    }
}

TEST_F(SidebarViewModelTest, ChildrenAreSortedBySortIndexWithStableTies)
{
    const Folder parent = storedFolder(QStringLiteral("parent"), std::nullopt, 0);
    storedFolder(QStringLiteral("top"), std::nullopt, -1);
    storedFolder(QStringLiteral("b"), parent.id, 3);
    storedFolder(QStringLiteral("A"), parent.id, 3);
    storedFolder(QStringLiteral("z"), parent.id, 1);
    finish(model->reload());

    QStringList roots;
    for (const Folder &folder : model->children(std::nullopt))
        roots.append(folder.name);
    // Roots order by sortIndex: top at -1 before parent at 0.
    EXPECT_EQ(roots, (QStringList{"top", "parent"}));
    QStringList children;
    for (const Folder &folder : model->children(parent.id))
        children.append(folder.name);
    // The store delivers equal sort indexes by name without regard to case.
    EXPECT_EQ(children, (QStringList{"z", "A", "b"}));
    ASSERT_EQ(model->folderTree().size(), 2);
    // folderTree mirrors the same order: the second root is parent, holding its three children.
    EXPECT_EQ(model->folderTree().at(1).children.size(), 3);
}

TEST_F(SidebarViewModelTest, DeletingMovesTheSelectionOffWhatIsGoneBeforeThePublish)
{
    const Folder parent = storedFolder(QStringLiteral("parent"));
    const Folder child = storedFolder(QStringLiteral("child"), parent.id);
    const Folder other = storedFolder(QStringLiteral("other"));
    const Tag tag = tags.createTag(QStringLiteral("tag"));
    const Tag otherTag = tags.createTag(QStringLiteral("other tag"));
    struct Case
    {
        const char *name;
        SidebarSelection selected;
        std::function<QFuture<void>(SidebarViewModel &)> remove;
        SidebarSelection expected;
    };
    // Deleting the selected folder, or a parent of it, falls back to all; deleting an unrelated
    // folder or tag keeps the selection; deleting the selected tag falls back to all.
    const Case cases[] = {
        {"the selected folder", SidebarSelection::folder(other.id),
         [&](SidebarViewModel &m) { return m.deleteFolder(other.id); }, SidebarSelection::all()},
        {"another folder", SidebarSelection::folder(parent.id),
         [&](SidebarViewModel &m) { return m.deleteFolder(other.id); },
         SidebarSelection::folder(parent.id)},
        {"the parent of the selected folder", SidebarSelection::folder(child.id),
         [&](SidebarViewModel &m) { return m.deleteFolder(parent.id); }, SidebarSelection::all()},
        {"the selected tag", SidebarSelection::tag(tag.id),
         [&](SidebarViewModel &m) { return m.deleteTag(tag.id); }, SidebarSelection::all()},
        {"another tag", SidebarSelection::tag(tag.id),
         [&](SidebarViewModel &m) { return m.deleteTag(otherTag.id); },
         SidebarSelection::tag(tag.id)},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from the full set of rows.
        for (const Folder &folder : {parent, child, other})
            if (!folderRepository->fetchAll().contains(folder))
                folderRepository->insert(folder);
        for (const Tag &each : {tag, otherTag})
            if (!tagRepository->fetchAll().contains(each))
                tagRepository->insert(each);
        SidebarViewModel sidebar(folders, tags);
        finish(sidebar.reload());
        sidebar.setSelection(test.selected);

        std::optional<SidebarSelection> selectionAtPublish;
        // Records the selection at the moment folders are published. Tag deletes must publish
        // folders too, or this stays empty and the check below fails.
        QObject::connect(&sidebar, &SidebarViewModel::foldersChanged,
                         [&] { selectionAtPublish = sidebar.selection(); });
        finish(test.remove(sidebar));
        EXPECT_EQ(selectionAtPublish, test.expected);
        EXPECT_EQ(sidebar.selection(), test.expected);
        EXPECT_FALSE(sidebar.errorMessage().has_value());
    }
}

TEST_F(SidebarViewModelTest, ANewFolderAfterDeletingTheSelectedOnesParentLandsAtTheRoot)
{
    const Folder parent = storedFolder(QStringLiteral("parent"));
    const Folder child = storedFolder(QStringLiteral("child"), parent.id);
    finish(model->reload());
    model->setSelection(SidebarSelection::folder(child.id));
    // The reload after the delete fails, so only the delete itself can move the selection.
    db->execute(QStringLiteral("CREATE TRIGGER unreadable AFTER DELETE ON folder BEGIN "
                               "INSERT OR IGNORE INTO folder (id, name, created_at, updated_at) "
                               "VALUES ('unreadable', '', 0, 0); END;"));
    // The delete itself succeeds but the reload fails, so the folder list still shows both old
    // rows while the selection has already left the deleted child.
    finish(model->deleteFolder(parent.id));
    ASSERT_TRUE(model->errorMessage().has_value());
    EXPECT_EQ(model->folders().size(), 2) << "nothing was published";
    const SidebarSelection &selection = model->selection();
    // The error is cleared by hand so the next check sees only what the create does.
    ASSERT_EQ(selection.kind(), SidebarSelection::Kind::all);

    db->execute(QStringLiteral("DROP TRIGGER unreadable;"));
    db->execute(QStringLiteral("DELETE FROM folder WHERE id = 'unreadable';"));
    model->clearErrorMessage();
    // An all selection gives no folder id to pass as parent, so the new folder lands at the root;
    // parent and child are gone, leaving it the only folder.
    finish(model->createFolder(QStringLiteral("새 폴더"), selection.id()));
    EXPECT_FALSE(model->errorMessage().has_value());
    ASSERT_EQ(model->folders().size(), 1);
    EXPECT_EQ(model->folders().first().name, "새 폴더");
    EXPECT_FALSE(model->folders().first().parentID.has_value());
}

TEST_F(SidebarViewModelTest, AReloadThatNoLongerListsTheSelectionSelectsAll)
{
    const Folder gone = storedFolder(QStringLiteral("gone"));
    const Tag goneTag = tags.createTag(QStringLiteral("gone"));
    struct Case
    {
        SidebarSelection selected;
        std::function<void()> removeElsewhere;
        std::function<QFuture<void>()> reload;
    };
    // Each case removes the selected row through the use case behind the model's back, then
    // reloads; the tag case uses reloadTags alone to show it also checks the selection.
    const Case cases[] = {
        {SidebarSelection::folder(gone.id), [&] { folders.deleteFolder(gone.id); },
         [&] { return model->reload(); }},
        {SidebarSelection::tag(goneTag.id), [&] { tags.deleteTag(goneTag.id); },
         [&] { return model->reloadTags(); }},
    };
    for (const Case &test : cases) {
        // Reloading first puts the row into the model's list so it can be selected.
        finish(model->reload());
        model->setSelection(test.selected);
        test.removeElsewhere();
        finish(test.reload());
        EXPECT_EQ(model->selection(), SidebarSelection::all());
    }
}

TEST_F(SidebarViewModelTest, AFailedEditReportsAndChangesNothingElse)
{
    const Folder folder = storedFolder(QStringLiteral("folder"));
    const Tag tag = tags.createTag(QStringLiteral("tag"));
    tags.createTag(QStringLiteral("taken"));
    struct Case
    {
        const char *name;
        SidebarSelection selected;
        const char *breaking;
        std::function<QFuture<void>()> edit;
    };
    // The first two cases fail on a duplicate name; the create passes " taken " with blanks around
    // it and still collides, so creation ignores surrounding blanks. The last two fail because a
    // table they need was dropped.
    const Case cases[] = {
        {"a tag renamed to a taken name", SidebarSelection::tag(tag.id), nullptr,
         [&] { return model->renameTag(tag.id, QStringLiteral("taken")); }},
        {"a tag created with a taken name", SidebarSelection::recent(), nullptr,
         [&] { return model->createTag(QStringLiteral(" taken ")); }},
        {"a tag delete that fails", SidebarSelection::tag(tag.id), "DROP TABLE note_tag",
         [&] { return model->deleteTag(tag.id); }},
        {"a folder delete that fails", SidebarSelection::folder(folder.id), "DROP TABLE note",
         [&] { return model->deleteFolder(folder.id); }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Dropped tables stay dropped for later cases, so the error from this reload or an earlier
        // case is cleared before the edit is tried.
        finish(model->reload());
        model->clearErrorMessage();
        model->setSelection(test.selected);
        if (test.breaking)
            db->execute(QString::fromLatin1(test.breaking));
        QSignalSpy foldersPublished(model.get(), &SidebarViewModel::foldersChanged);
        QSignalSpy tagsPublished(model.get(), &SidebarViewModel::tagsChanged);
        finish(test.edit());
        EXPECT_TRUE(model->errorMessage().has_value());
        // A failed edit must neither move the selection nor publish either list.
        EXPECT_EQ(model->selection(), test.selected);
        EXPECT_EQ(foldersPublished.count(), 0);
        EXPECT_EQ(tagsPublished.count(), 0);
    }
}

TEST_F(SidebarViewModelTest, NamesReachTheUseCasesAsTypedAndEveryEditReloads)
{
    const Folder folder = storedFolder(QStringLiteral("folder"));
    finish(model->reload());
    QSignalSpy foldersPublished(model.get(), &SidebarViewModel::foldersChanged);

    finish(model->renameFolder(folder.id, QStringLiteral("   ")));
    // The blank rename leaves the name unchanged but still reloads and publishes folders.
    EXPECT_EQ(foldersPublished.count(), 1) << "a blank rename still reloads";
    EXPECT_EQ(folderNames(), QStringList{"folder"});

    finish(model->createFolder(QStringLiteral("  "), folder.id));
    finish(model->createTag(QString()));
    // A blank folder name and an empty tag name fall back to default names; the folder is created
    // under folder because its id was passed as parent.
    EXPECT_EQ(model->children(folder.id).first().name, "새 폴더");
    EXPECT_EQ(tagNames(), QStringList{"새 태그"});
    EXPECT_EQ(model->selection(), SidebarSelection::all()) << "created rows are not selected";

    // Tag renames keep the text exactly, surrounding blanks included.
    finish(model->renameTag(model->tags().first().id, QStringLiteral(" spaced ")));
    EXPECT_EQ(tagNames(), QStringList{" spaced "});

    finish(model->createTag(QString()));
    finish(model->createTag(QString()));
    // After the rename the first blank tag takes the default name again, so the second blank tag
    // collides with it.
    EXPECT_TRUE(model->errorMessage().has_value()) << "two blank tags share one name";
}

TEST_F(SidebarViewModelTest, OnlyTheAlertClearsTheErrorAndEveryFailureIsAnnounced)
{
    tags.createTag(QStringLiteral("taken"));
    QSignalSpy announced(model.get(), &SidebarViewModel::errorMessageChanged);
    finish(model->createTag(QStringLiteral("taken")));
    const std::optional<QString> first = model->errorMessage();
    ASSERT_TRUE(first.has_value());
    finish(model->createTag(QStringLiteral("taken")));
    // errorMessageChanged fires for each failure even when the message text is the same.
    EXPECT_EQ(announced.count(), 2) << "the same text again";
    EXPECT_EQ(model->errorMessage(), first);

    finish(model->createFolder(QStringLiteral("fine"), std::nullopt));
    // A success after a failure leaves the message in place; only clearErrorMessage removes it.
    EXPECT_EQ(model->errorMessage(), first) << "a later success keeps the message";
    model->clearErrorMessage();
    EXPECT_FALSE(model->errorMessage().has_value());
}

} // namespace
