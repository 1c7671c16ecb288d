/*
 * Checks AppConfig: the fixed names it reports, and the application folder it resolves under the
 * generic data location and creates with any missing parents. It also checks the database path it
 * names without creating the file, the attachments folder it recreates on every call, and the
 * DirectoryError it throws with the path that failed. Further tests cover the device id it makes
 * once and keeps in QSettings, and how AttachmentStorage over attachmentsDirectory rebuilds a
 * deleted folder. Several tests set XDG_DATA_HOME with qputenv to move where the folder is
 * resolved.
 */
#include "App/AppConfig.h"
#include "Storage/AttachmentStorage.h"
#include "Storage/AttachmentStorageError.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// The generic data location, under which the tests expect AppConfig's Mossleaf folder.
QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Creates or truncates a small plain file. An ASSERT_TRUE in a void helper only returns from the
// helper, so the calling test keeps running after a failed open.
void writeFile(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
}

TEST(AppConfigTest, NamesAreFixed)
{
    EXPECT_EQ(AppConfig::appName(), "Mossleaf");
    EXPECT_EQ(AppConfig::appSupportFolderName(), "Mossleaf");
    EXPECT_EQ(AppConfig::bundleIdentifier(), "com.mossleaf.app");
    EXPECT_EQ(AppConfig::databaseFileName(), "Mossleaf.sqlite");
    EXPECT_EQ(AppConfig::attachmentsFolderName(), "Attachments");
    EXPECT_EQ(AppConfig::deviceIDKey(), "Mossleaf.deviceID");
}

TEST(AppConfigTest, ApplicationFolderIsCreatedWithMissingParentsAndKept)
{
    // A two-level path under the data home that does not exist yet, so the call must create every
    // missing parent.
    const QString nested = QDir(dataHome()).filePath("deeper/share");
    qputenv("XDG_DATA_HOME", QFile::encodeName(nested));
    const QString folder = AppConfig::applicationSupportDirectory();
    EXPECT_EQ(folder, QDir(nested).filePath("Mossleaf"));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A file put in the folder must survive a second call, which shows an existing folder is
    // returned as it is and not emptied or rebuilt.
    writeFile(QDir(folder).filePath("keep.txt"));
    EXPECT_EQ(AppConfig::applicationSupportDirectory(), folder);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("keep.txt")));
}

TEST(AppConfigTest, PlainFileAtTheFolderPathIsReturnedAsItIs)
{
    QDir().mkpath(dataHome());
    const QString path = QDir(dataHome()).filePath("Mossleaf");
    // A plain file takes the folder's place. The call returns that path unchanged and leaves it a
    // file, with no error.
    writeFile(path);
    EXPECT_EQ(AppConfig::applicationSupportDirectory(), path);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST(AppConfigTest, DatabaseUrlNamesTheFileWithoutCreatingIt)
{
    const QString database = AppConfig::databaseURL();
    EXPECT_TRUE(QFileInfo(database).isAbsolute());
    EXPECT_EQ(QFileInfo(database).fileName(), "Mossleaf.sqlite");
    EXPECT_EQ(QFileInfo(database).dir().dirName(), "Mossleaf");
    // Naming the database creates no file, while the folder that holds it does exist after the
    // call.
    EXPECT_FALSE(QFile::exists(database));
    EXPECT_TRUE(QFileInfo(QFileInfo(database).path()).isDir());
}

TEST(AppConfigTest, AttachmentsFolderIsCreatedOnEveryCallWhenMissing)
{
    const QString attachments = AppConfig::attachmentsDirectory();
    EXPECT_EQ(attachments, QDir(dataHome()).filePath("Mossleaf/Attachments"));
    EXPECT_TRUE(QFileInfo(attachments).isDir());

    // Deleting the folder between calls shows each call checks and recreates it, not only the
    // first.
    ASSERT_TRUE(QDir(attachments).removeRecursively());
    EXPECT_EQ(AppConfig::attachmentsDirectory(), attachments);
    EXPECT_TRUE(QFileInfo(attachments).isDir());
}

TEST(AppConfigTest, FolderThatCannotBeCreatedThrowsWithItsPath)
{
    // A plain file where a parent folder belongs blocks creation, also for root.
    QDir().mkpath(dataHome());
    const QString blocker = QDir(dataHome()).filePath("blocker");
    writeFile(blocker);
    struct Case
    {
        const char *name;
        QString dataLocation;
        QString (*operation)();
        QString failingPath;
    };
    // The first two cases point the data location below the blocker file, so creation fails at
    // blocker/share. The third keeps the real data home, where a plain Mossleaf file makes
    // creation fail at Mossleaf/Attachments.
    const Case cases[] = {
        {"data location under a file", blocker + "/share", &AppConfig::applicationSupportDirectory,
         blocker + "/share"},
        {"database under a file", blocker + "/share", &AppConfig::databaseURL, blocker + "/share"},
        {"attachments under a file", dataHome(), &AppConfig::attachmentsDirectory,
         dataHome() + "/Mossleaf/Attachments"},
    };
    // Written before the loop. The two blocker cases fail earlier, under the blocker, and only the
    // attachments case reaches this file.
    writeFile(QDir(dataHome()).filePath("Mossleaf"));
    // Kept so each case can put the environment back before the next one.
    const QByteArray original = qgetenv("XDG_DATA_HOME");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XDG_DATA_HOME", QFile::encodeName(c.dataLocation));
        try {
            c.operation();
            // Reached only when the operation returns without throwing.
            ADD_FAILURE() << "no error thrown";
        } catch (const AppConfig::DirectoryError &error) {
            EXPECT_EQ(error.path(), c.failingPath);
            // The message embeds the failing path between fixed Korean text and parentheses, so it
            // must match each case's own path.
            EXPECT_EQ(error.message(), "데이터 폴더를 만들 수 없습니다 (" + c.failingPath + ").");
        }
        qputenv("XDG_DATA_HOME", original);
    }
}

TEST(AppConfigTest, DeviceIdIsMadeOnceAndStored)
{
    // The id must parse as a non-null UUID. It is kept as uppercase text without braces, and a
    // second call returns the same text.
    const QString first = AppConfig::deviceID();
    const QUuid parsed(first);
    EXPECT_FALSE(parsed.isNull());
    EXPECT_EQ(first, parsed.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(AppConfig::deviceID(), first);

    QSettings settings("Mossleaf", "Mossleaf");
    EXPECT_EQ(settings.value("Mossleaf.deviceID").toString(), first);
    // sync writes the value to disk, so reading the raw file shows it was stored and not only held
    // in memory.
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(first.toUtf8()));
}

TEST(AppConfigTest, StoredDeviceIdIsReturnedUnchecked)
{
    // Neither a malformed string nor an empty one is replaced. A stored value is returned exactly
    // as stored.
    for (const QString stored : {QStringLiteral("not-a-uuid"), QString()}) {
        QSettings("Mossleaf", "Mossleaf").setValue("Mossleaf.deviceID", stored);
        EXPECT_EQ(AppConfig::deviceID(), stored);
    }
}

TEST(AppConfigAttachmentsTest, AttachmentStorageOverTheApplicationFolderRecreatesIt)
{
    // The folder the storage is expected to write under, built the same way AppConfig builds it.
    const QString expectedBase =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("Mossleaf/Attachments"));
    const AttachmentStorage storage(&AppConfig::attachmentsDirectory);
    const QString saved =
        storage.save(QStringLiteral("id"), QStringLiteral("f.txt"), QStringLiteral("aGk="));
    EXPECT_EQ(saved, expectedBase + QStringLiteral("/id/f.txt"));

    // After the whole base folder is deleted, url throws for the missing file. The folder provider
    // has recreated the base by then, and a new save lands on the same path as before.
    ASSERT_TRUE(QDir(expectedBase).removeRecursively());
    EXPECT_THROW(storage.url(QStringLiteral("id"), QStringLiteral("f.txt")),
                 AttachmentStorageError);
    EXPECT_TRUE(QFileInfo(expectedBase).isDir());
    EXPECT_EQ(storage.save(QStringLiteral("id"), QStringLiteral("f.txt"), QStringLiteral("aGk=")),
              saved);
}

} // namespace
