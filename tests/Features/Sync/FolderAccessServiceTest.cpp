/*
 * Tests how the folder-access service chooses, remembers and restores a sync folder. Each test
 * builds services on one keyring, one scripted picker and one refused set, and a new service
 * stands for the next launch. restoreSavedFolder ends asynchronously with one restoreFinished
 * signal. The saved bookmark is read straight from the keyring to check what a pick or restore
 * wrote, including its inode, which tells a replaced folder from the original.
 */
#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/FolderBookmark.h"
#include "ScriptedFolderPicker.h"
#include "WaitFor.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Each test keeps its bookmark in a keyring service of its own; access is decided by a set of
// refused folders, since the tests run as root, who may write anywhere.
class FolderAccessServiceTest : public testing::Test
{
protected:
    // Removes the one account the service writes, so nothing is left under this test's keyring
    // service.
    void TearDown() override { keychain.remove(FolderAccessService::bookmarkAccount); }

    // The access check reads refused through this each time it runs, so a folder refused after the
    // service is built still counts.
    std::unique_ptr<FolderAccessService> makeService()
    {
        return std::make_unique<FolderAccessService>(
            keychain, picker, [this](const QString &path) { return !refused.contains(path); });
    }

    // The spy is attached before the call so that an emission during the call is not missed. The
    // wait passes once exactly one restoreFinished has arrived.
    static void restore(FolderAccessService &service)
    {
        QSignalSpy finished(&service, &FolderAccessService::restoreFinished);
        service.restoreSavedFolder();
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    }

    // mkpath also succeeds when the folder already exists, and it recreates a path whose folder
    // was renamed away.
    QString folder(const QString &name) const
    {
        const QString path = m_directory.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // Empty when the keyring has no entry; otherwise it is whatever FolderBookmark::fromData makes
    // of the stored bytes.
    std::optional<FolderBookmark> savedBookmark() const
    {
        const std::optional<QByteArray> data = keychain.read(FolderAccessService::bookmarkAccount);
        return data ? FolderBookmark::fromData(*data) : std::nullopt;
    }

    QTemporaryDir m_directory;
    // A fresh UUID per fixture keeps each test's bookmark apart from every other run.
    KeychainService keychain{QStringLiteral("com.mossleaf.test.sync.") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces)};
    std::shared_ptr<ScriptedFolderPicker> picker = std::make_shared<ScriptedFolderPicker>();
    QSet<QString> refused;
};

TEST_F(FolderAccessServiceTest, FirstLaunchRestoresNothing)
{
    // With no saved bookmark the restore still finishes, leaving no folder and asking for no
    // reselection.
    const auto service = makeService();
    restore(*service);
    EXPECT_FALSE(service->folderURL());
    EXPECT_FALSE(service->needsReselection());
}

TEST_F(FolderAccessServiceTest, PickedFolderIsRestoredAtTheNextLaunch)
{
    const QString path = folder("OneDrive");
    picker->answer = path;
    // chooseFolder returns the picked path and saves it at once. The picker also receives the
    // prompt texts checked below.
    const auto first = makeService();
    EXPECT_EQ(first->chooseFolder(), path);
    EXPECT_EQ(picker->lastMessage, QStringLiteral("OneDrive 동기화에 사용할 폴더를 선택하세요."));
    EXPECT_EQ(picker->lastPrompt, QStringLiteral("선택"));
    EXPECT_EQ(first->folderURL(), path);

    // A second service on the same keyring stands for the next launch.
    const auto second = makeService();
    restore(*second);
    EXPECT_EQ(second->folderURL(), path);
    EXPECT_FALSE(second->needsReselection());
}

TEST_F(FolderAccessServiceTest, ReplacedFolderIsUsedAndItsBookmarkRenewed)
{
    const QString path = folder("OneDrive");
    picker->answer = path;
    makeService()->chooseFolder();
    // The first bookmark is kept so its inode can be compared after the swap.
    const FolderBookmark before = *savedBookmark();
    // The old folder keeps its inode while a new one takes its place.
    ASSERT_TRUE(QDir().rename(path, path + QStringLiteral(".old")));
    folder("OneDrive");

    // Restore goes by path: it takes the new folder at the old path and rewrites the bookmark from
    // it, so only the inode differs from the first bookmark.
    const auto service = makeService();
    restore(*service);
    EXPECT_EQ(service->folderURL(), path);
    EXPECT_EQ(*savedBookmark(), FolderBookmark::create(path));
    EXPECT_NE(savedBookmark()->inode, before.inode);
}

TEST_F(FolderAccessServiceTest, FolderThatCannotBeUsedAsksForReselection)
{
    const QString path = folder("OneDrive");
    picker->answer = path;
    makeService()->chooseFolder();

    // A folder that fails the access check and a folder that no longer exists end the same way: no
    // folder in use and a request for reselection.
    refused.insert(path);
    const auto refusedService = makeService();
    restore(*refusedService);
    EXPECT_FALSE(refusedService->folderURL());
    EXPECT_TRUE(refusedService->needsReselection());

    QDir(path).removeRecursively();
    const auto goneService = makeService();
    restore(*goneService);
    EXPECT_FALSE(goneService->folderURL());
    EXPECT_TRUE(goneService->needsReselection());
}

TEST_F(FolderAccessServiceTest, PicksThatFailKeepTheFolderInUse)
{
    const QString path = folder("OneDrive");
    picker->answer = path;
    const auto service = makeService();
    service->chooseFolder();
    const std::optional<FolderBookmark> saved = savedBookmark();

    // A cancelled pick returns nothing, emits no changed signal and leaves the saved bookmark
    // alone.
    picker->answer.reset();
    QSignalSpy changed(service.get(), &FolderAccessService::changed);
    EXPECT_FALSE(service->chooseFolder());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(savedBookmark(), saved);

    // A path that does not exist is refused. The folder in use stays, but the service now asks for
    // reselection, and the bookmark is unchanged.
    picker->answer = m_directory.filePath("missing");
    EXPECT_FALSE(service->chooseFolder());
    EXPECT_EQ(service->folderURL(), path);
    EXPECT_TRUE(service->needsReselection());
    EXPECT_EQ(savedBookmark(), saved);

    // A refused folder is not taken into use, yet the saved bookmark already names it.
    const QString other = folder("Other");
    refused.insert(other);
    picker->answer = other;
    EXPECT_FALSE(service->chooseFolder());
    EXPECT_EQ(service->folderURL(), path);
    EXPECT_EQ(savedBookmark()->path, other);

    // Once the folder is allowed, picking it succeeds and clears the reselection request.
    refused.clear();
    EXPECT_EQ(service->chooseFolder(), other);
    EXPECT_FALSE(service->needsReselection());
}

TEST_F(FolderAccessServiceTest, ClearForgetsTheFolderAndARestoreEndingLaterChangesNothing)
{
    // Clearing a service that holds nothing is allowed and leaves it empty.
    const auto empty = makeService();
    empty->clear();
    EXPECT_FALSE(empty->folderURL());

    picker->answer = folder("OneDrive");
    makeService()->chooseFolder();
    const auto service = makeService();
    QSignalSpy finished(service.get(), &FolderAccessService::restoreFinished);
    // clear() runs while the restore is still pending. The restore still finishes once, but it
    // must not bring the folder back, and the saved bookmark stays removed.
    service->restoreSavedFolder();
    service->clear();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_FALSE(service->folderURL());
    EXPECT_FALSE(service->needsReselection());
    EXPECT_FALSE(savedBookmark());
}

} // namespace
} // namespace mossleaf
