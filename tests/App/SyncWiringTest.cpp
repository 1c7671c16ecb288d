/*
 * Checks that the content view is wired to the environment's OneDrive model. A save from either
 * editor pane must write each note into the chosen sync folder as its uuid followed by
 * .mossleaf/document.json, and a save with no folder chosen must store the note but write nothing.
 * The sidebar's sync button must open the settings sheet. The folder is chosen through the
 * fixture's folder picker and kept as a keychain bookmark, which TearDown removes.
 */
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Sidebar/Views/SidebarView.h"
#include "Features/Sync/Views/OneDriveSettingsView.h"
#include "Foundation/UuidText.h"
#include "MainWindowTestSupport.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class SyncWiringTest : public testing::Test, protected ContentFixture
{
protected:
    void TearDown() override
    {
        // The view is released before the bookmark is removed, so the next test starts with no
        // chosen folder.
        view.reset();
        environment->keychain().remove(FolderAccessService::bookmarkAccount);
    }

    QString packageDocument(const QUuid &noteID) const
    {
        return QDir(syncFolder.path())
            .filePath(UuidText::toText(noteID) + QStringLiteral(".mossleaf/document.json"));
    }

    QTemporaryDir syncFolder;
};

TEST_F(SyncWiringTest, SavesFromEitherPaneSyncIntoTheChosenFolderAndNothingWithoutOne)
{
    const Note first = database.notes.createNote(std::nullopt);
    const Note second = database.notes.createNote(std::nullopt);
    ContentView &content = make();
    ASSERT_EQ(&content.oneDriveViewModel(), &environment->oneDriveViewModel());
    EditorViewModel &primary = content.workspace().primaryEditor();
    EditorViewModel &secondary = content.workspace().secondaryEditor();

    // Without a sync folder a save stores the note and syncs nothing.
    typeInto(primary, pages[0], first, QStringLiteral("폴더 없이"));
    registry.trigger(MenuCommand::save);
    ASSERT_TRUE(waitFor([&] {
        settle();
        return database.notes.note(first.id)->plainText == QStringLiteral("폴더 없이");
    }));
    settle();
    // The folder is still empty after the note is stored, which shows nothing was synced while no
    // folder was chosen.
    EXPECT_TRUE(QDir(syncFolder.path()).isEmpty());

    // Setting the picker's answer first lets chooseFolder select syncFolder without showing a
    // dialog.
    folderPicker->answer = syncFolder.path();
    content.oneDriveViewModel().chooseFolder();
    ASSERT_EQ(content.oneDriveViewModel().folderAccessService()->folderURL(), syncFolder.path())
        << "the keyring is needed: run under scripts/test's D-Bus session";

    typeInto(primary, pages[0], first, QStringLiteral("첫째 창에서"));
    typeInto(secondary, pages[1], second, QStringLiteral("둘째 창에서"));
    // Each pane edits a different note, so a single save must sync both packages.
    content.workspace().toggleHorizontalSplit(first.id);
    registry.trigger(MenuCommand::save);
    for (const auto &[note, text] : {std::pair{first.id, QStringLiteral("첫째 창에서")},
                                     std::pair{second.id, QStringLiteral("둘째 창에서")}}) {
        QFile document(packageDocument(note));
        // The package file appears some time after the save, so its existence is polled before the
        // contents are read.
        ASSERT_TRUE(waitFor([&] {
            settle();
            return document.exists();
        })) << qPrintable(document.fileName());
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(document.readAll()).contains(text));
    }
}

TEST_F(SyncWiringTest, TheSidebarSyncButtonOpensTheSyncSheetOfTheEnvironmentsModel)
{
    ContentView &content = make();
    auto *button = content.sidebarView()->findChild<QToolButton *>(QStringLiteral("syncButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    // Exactly one sheet must exist as a child of the sidebar, and it must be visible.
    const QList<OneDriveSettingsView *> sheets =
        content.sidebarView()->findChildren<OneDriveSettingsView *>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets.first()->isVisible());
    sheets.first()->close();
}

} // namespace
} // namespace mossleaf
