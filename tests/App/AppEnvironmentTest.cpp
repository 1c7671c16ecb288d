/*
 * Tests AppEnvironment::bootstrap, the start-up that creates the application folder and database,
 * purges old trash and wires the use cases, keychain, attachment storage and sync model over one
 * database connection. Before each test the fixture calls configure(nullptr) on the shared widget
 * snapshot service. After each test it waits through settleStorage, so work the start queued on
 * the storage thread has finished before the next test. The tests check a single snapshot refresh
 * on success, no queued work after a failed start, the 30-day purge, and on which thread the sync
 * objects live.
 */
#include "App/AppEnvironment.h"
#include "App/AppConfig.h"
#include "AppTestSupport.h"
#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/FolderBookmark.h"
#include "Features/Sync/OneDriveViewModel.h"
#include "Foundation/UuidText.h"
#include "LogCapture.h"
#include "Services/WidgetSnapshotService.h"
#include "Services/WidgetSnapshotStore.h"
#include "Storage/DatabaseManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class AppEnvironmentTest : public testing::Test
{
protected:
    void SetUp() override { WidgetSnapshotService::shared().configure(nullptr); }
    void TearDown() override { settleStorage(); }

    static QString folder() { return QDir(dataHome()).filePath("Mossleaf"); }

    // Runs a one-column query and returns the first row's value, with NULL read as -1. It relies
    // on the query giving at least one row, since first() needs a non-empty list.
    static qint64 count(DatabaseManager &database, const QString &sql)
    {
        return database
            .query(sql, [](const StatementRow &row) { return row.int64(0).value_or(-1); })
            .first();
    }
};

TEST_F(AppEnvironmentTest, FirstStartCreatesFolderAndDatabaseAndRefreshesTheSnapshotOnce)
{
    LogCapture widgetLog("com.mossleaf.app.widget");
    const std::shared_ptr<AppEnvironment> environment = AppEnvironment::bootstrap();
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath("Mossleaf.sqlite")));
    EXPECT_EQ(environment->database()->databasePath(), AppConfig::databaseURL());
    EXPECT_EQ(environment->keychain().service(), "com.mossleaf.app");
    // A save through the storage lands in Attachments/<id> inside the application folder, so the
    // storage is built over that folder.
    EXPECT_EQ(QFileInfo(environment->attachmentStorage().save("a", "b.txt", "eA==")).path(),
              QDir(folder()).filePath("Attachments/a"));

    // Every service works over the one connection.
    const Note note = environment->noteUseCase().createNote(std::nullopt);
    // A note, a folder and a tag are made through three different use cases and then counted
    // through the environment's database. This shows they all write through that one connection.
    environment->folderUseCase().createFolder("폴더", std::nullopt);
    environment->tagUseCase().findOrCreateTag("태그");
    EXPECT_EQ(count(*environment->database(), "SELECT count(*) FROM note;"), 1);
    EXPECT_EQ(count(*environment->database(), "SELECT count(*) FROM folder;"), 1);
    EXPECT_EQ(count(*environment->database(), "SELECT count(*) FROM tag;"), 1);
    EXPECT_TRUE(environment->revisionUseCase().revisions(note.id).isEmpty());

    // The snapshot refresh finishes on the storage thread. Settling first lets its log line and
    // its stored snapshot appear.
    settleStorage();
    // Exactly one write and no "not configured" line means the start both configured the snapshot
    // service and refreshed it once.
    EXPECT_EQ(widgetLog.count("wrote"), 1);
    EXPECT_EQ(widgetLog.count("not configured"), 0);
    EXPECT_TRUE(WidgetSnapshotStore::read().has_value());
}

TEST_F(AppEnvironmentTest, FailedStartQueuesNothingAndALaterStartRepeatsEveryStep)
{
    LogCapture widgetLog("com.mossleaf.app.widget");
    QDir().mkpath(folder());
    {
        // A note table with the wrong columns makes the start throw. The inner block closes this
        // connection before bootstrap opens the same file.
        DatabaseManager broken(QDir(folder()).filePath("Mossleaf.sqlite"));
        broken.execute("CREATE TABLE note (unrelated TEXT);");
    }
    EXPECT_ANY_THROW(AppEnvironment::bootstrap());

    const QByteArray original = qgetenv("XDG_DATA_HOME");
    QFile blocker(QDir(dataHome()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A data location under a plain file makes folder creation fail, so this start throws
    // DirectoryError.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName() + "/share"));
    EXPECT_THROW(AppEnvironment::bootstrap(), AppConfig::DirectoryError);
    qputenv("XDG_DATA_HOME", original);

    settleStorage();
    // Neither failed start logged to the widget category, so neither queued a snapshot refresh.
    EXPECT_TRUE(widgetLog.messages().isEmpty()) << widgetLog.messages().join('\n').toStdString();
    EXPECT_FALSE(WidgetSnapshotStore::read().has_value());

    // Once the broken folder is removed, a new start succeeds and refreshes once. The failed
    // starts left nothing that makes a later start skip a step.
    QDir(folder()).removeRecursively();
    EXPECT_TRUE(AppEnvironment::bootstrap());
    settleStorage();
    EXPECT_EQ(widgetLog.count("wrote"), 1);
}

TEST_F(AppEnvironmentTest, StartPurgesNotesTrashedMoreThan30DaysAgo)
{
    QUuid old;
    QUuid recent;
    {
        const std::shared_ptr<AppEnvironment> environment = AppEnvironment::bootstrap();
        old = environment->noteUseCase().createNote(std::nullopt).id;
        recent = environment->noteUseCase().createNote(std::nullopt).id;
        // Seconds in one day, 86400.
        const double day = 24 * 60 * 60;
        const double now = Date::now().secondsSince1970();
        // deleted_at is pushed back 31 days, past the 30-day limit, and 29 days, within it, so
        // only the first note is due for purging.
        for (const auto &[id, days] : {std::pair{old, 31}, std::pair{recent, 29}})
            environment->database()->execute(
                "UPDATE note SET deleted_at = ? WHERE id = ?;",
                {DatabaseValue::real(now - days * day), DatabaseValue::text(UuidText::toText(id))});
        // Settled while the first environment still exists, so its queued work ends before it is
        // destroyed.
        settleStorage();
    }
    // A second start over the same database performs the purge.
    const std::shared_ptr<AppEnvironment> environment = AppEnvironment::bootstrap();
    settleStorage();
    EXPECT_FALSE(environment->noteUseCase().note(old).has_value());
    EXPECT_TRUE(environment->noteUseCase().note(recent).has_value());
}

TEST_F(AppEnvironmentTest, TheSyncModelServesTheGuiThreadAndRestoresTheSavedFolderOnItsNextTurn)
{
    // The application's own keyring items are written here: only in the throw-away keyring.
    if (qEnvironmentVariableIsEmpty("MOSSLEAF_KEYRING_HOME"))
        GTEST_SKIP() << "needs scripts/test's throw-away keyring";
    // Opened under the bundle identifier, the same service name the environment's keychain uses,
    // so the start can find the bookmark stored here.
    const KeychainService keychain(AppConfig::bundleIdentifier());
    QTemporaryDir syncFolder;
    // A bookmark to a temporary folder is saved before the start, so the restore has a folder to
    // bring back.
    keychain.save(FolderBookmark::create(syncFolder.path()).data(),
                  FolderAccessService::bookmarkAccount);

    // The start runs on the storage thread, as the root view runs it.
    const std::shared_ptr<AppEnvironment> environment =
        QtConcurrent::run(StorageExecutor::pool(), &AppEnvironment::bootstrap).result();
    OneDriveViewModel &oneDrive = environment->oneDriveViewModel();
    FolderAccessService *folders = oneDrive.folderAccessService();
    // Though bootstrap ran on a pool thread, both objects belong to the GUI thread, so their
    // queued calls run there.
    EXPECT_EQ(oneDrive.thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(folders->thread(), QCoreApplication::instance()->thread());
    // Right after the start no folder is restored yet. The restore finishes on a later turn of the
    // event loop.
    EXPECT_EQ(folders->folderURL(), std::nullopt);

    QSignalSpy restored(folders, &FolderAccessService::restoreFinished);
    // wait runs the event loop until restoreFinished is emitted or QSignalSpy's default timeout
    // passes.
    ASSERT_TRUE(restored.wait());
    EXPECT_EQ(folders->folderURL(), QFileInfo(syncFolder.path()).absoluteFilePath());
    EXPECT_FALSE(folders->needsReselection());
    // Removes the saved bookmark from the throw-away keyring.
    keychain.remove(FolderAccessService::bookmarkAccount);
}

} // namespace
