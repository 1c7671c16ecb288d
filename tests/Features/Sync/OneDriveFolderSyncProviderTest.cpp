/*
 * Exercises the folder-backed sync provider against a real temporary directory. Each test builds a
 * provider on a "sync" subfolder, which uploads notes into per-note ".mossleaf" package folders.
 * The tests then read, list, damage or delete those packages on disk and check what the provider
 * returns or throws. A package holds metadata.json, document.json and an attachments folder. The
 * fixture helpers read and write raw bytes, so tests can place torn, linked or malformed files
 * beside real packages. Upload refuses to create the sync folder, so SetUp makes it, and tests
 * that remove it expect failures rather than a recreated folder.
 */
#include "Features/Sync/OneDriveFolderSyncProvider.h"
#include "Features/Sync/SyncProviderError.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"

#include "Document/EditorDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class OneDriveFolderSyncProviderTest : public testing::Test
{
protected:
    // The root is a subfolder of the temporary directory rather than the directory itself. Tests
    // can delete or replace it while files placed beside it, such as "outside.json", "elsewhere"
    // or "hold", survive.
    QString root() const { return m_directory.filePath("sync"); }
    QString packagePath(const QUuid &id) const
    {
        // Mirrors the provider's package naming, canonical id text plus ".mossleaf", so tests can
        // reach package files directly.
        return root() + "/" + UuidText::toText(id) + ".mossleaf";
    }
    // Each call builds a new provider with the device label "dev", so every operation sees only
    // what is on disk and nothing carried over from an earlier call.
    OneDriveFolderSyncProvider provider() const { return {root(), QStringLiteral("dev")}; }

    // The plain-text field differs from the body's text, so the round trip can show that
    // downloaded plain text is derived from document.json and not from this field. The .75
    // fraction lets the round trip show that sub-second precision is dropped.
    static SyncDocument document(const QString &text = QStringLiteral("첫 줄\n둘째"))
    {
        return SyncDocument{QUuid::createUuid(),
                            QStringLiteral("제목"),
                            EditorDocument::fromPlainText(text).jsonData(),
                            QStringLiteral("uploaded text, not stored"),
                            Date(1700000000.75),
                            QStringLiteral("hash"),
                            QStringLiteral("base"),
                            QStringLiteral("device-1")};
    }

    // Parent folders are created first, so files can be dropped into package folders that do not
    // exist yet. A failed ASSERT here only returns from this helper; the calling test continues
    // but is marked failed.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Yields empty bytes for a missing or unreadable file, so comparisons fail instead of
    // throwing.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Upload fails when the root is missing, so every test starts with it present.
    void SetUp() override { QDir().mkpath(root()); }

    QTemporaryDir m_directory;
};

TEST_F(OneDriveFolderSyncProviderTest, UploadWritesThePackageAndDownloadReadsItBack)
{
    const SyncDocument uploaded = document();
    provider().upload(uploaded);
    // The second upload of the same note overwrites the same package; the entry count below checks
    // that it leaves no extra files behind.
    provider().upload(uploaded);

    const QByteArray metadata = readFile(packagePath(uploaded.noteID) + "/metadata.json");
    // The metadata is compact JSON with its keys in sorted order, and documentHash is filled in by
    // the provider, not by the caller.
    EXPECT_TRUE(metadata.startsWith("{\"contentHash\":\"hash\",\"deviceID\":\"device-1\","
                                    "\"documentHash\":\""));
    // updatedAt is written as whole-second UTC text; the .75 fraction of 1700000000.75 is gone.
    EXPECT_TRUE(metadata.endsWith("\"updatedAt\":\"2023-11-14T22:13:20Z\"}"));
    EXPECT_EQ(readFile(packagePath(uploaded.noteID) + "/document.json"), uploaded.documentJSON);
    const QDir attachments(packagePath(uploaded.noteID) + "/attachments");
    EXPECT_TRUE(attachments.exists());
    EXPECT_TRUE(attachments.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Exactly metadata.json, document.json and attachments, counting hidden entries too, so a
    // leftover dot-prefixed temporary file would break this count.
    EXPECT_EQ(QDir(packagePath(uploaded.noteID))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              3);

    const SyncDocument downloaded = provider().download(UuidText::toText(uploaded.noteID));
    EXPECT_EQ(downloaded.documentJSON, uploaded.documentJSON);
    EXPECT_EQ(downloaded.plainText, QStringLiteral("첫 줄\n둘째"));
    // Matches the whole-second time written to metadata, not the 1700000000.75 that was uploaded.
    EXPECT_EQ(downloaded.updatedAt, Date(1700000000));
    // The base revision is not read back from the package; a download returns it empty.
    EXPECT_FALSE(downloaded.baseRevision);
    EXPECT_EQ(downloaded.contentHash, uploaded.contentHash);
    EXPECT_EQ(downloaded.deviceID, uploaded.deviceID);
}

TEST_F(OneDriveFolderSyncProviderTest, UploadNeverCreatesTheSyncFolder)
{
    // With the root gone, upload throws securityBookmarkExpired, and storeIdentity throws as well,
    // instead of recreating the folder.
    QDir(root()).removeRecursively();
    try {
        provider().upload(document());
        FAIL();
    } catch (const AppError &error) {
        EXPECT_EQ(error.kind(), AppError::Kind::securityBookmarkExpired);
    }
    EXPECT_FALSE(QFileInfo::exists(root()));
    EXPECT_THROW(provider().storeIdentity(), AppError);
}

TEST_F(OneDriveFolderSyncProviderTest, EmptyBodyRoundTrips)
{
    SyncDocument empty = document();
    // An empty body still uploads, and comes back as an empty body with empty plain text.
    empty.documentJSON.clear();
    provider().upload(empty);
    const SyncDocument downloaded = provider().download(UuidText::toText(empty.noteID));
    EXPECT_TRUE(downloaded.documentJSON.isEmpty());
    EXPECT_TRUE(downloaded.plainText.isEmpty());
}

TEST_F(OneDriveFolderSyncProviderTest, ListingSkipsWhatIsNotAWholePackage)
{
    const SyncDocument good = document();
    provider().upload(good);
    // A package named differently still lists under the id of its metadata.
    QDir(root()).rename(UuidText::toText(good.noteID) + ".mossleaf", "renamed.mossleaf");
    writeFile(root() + "/notes.txt", "text");
    // Valid metadata copied into a folder with an upper-case extension and no body; it must not
    // add a second entry for the same id.
    writeFile(root() + "/A.MOSSLEAF/metadata.json",
              readFile(root() + "/renamed.mossleaf/metadata.json"));
    writeFile(root() + "/nometa.mossleaf/document.json", "{}");
    writeFile(root() + "/notjson.mossleaf/metadata.json", "{");
    // Parsable metadata that lacks a deviceID key, in a package with no body.
    writeFile(
        root() + "/nodevice.mossleaf/metadata.json",
        R"({"contentHash":"h","noteID":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"t","updatedAt":"2024-01-01T00:00:00Z"})");
    // One byte over the provider's metadata size cap.
    writeFile(root() + "/huge.mossleaf/metadata.json",
              QByteArray(OneDriveFolderSyncProvider::maximumMetadataSize + 1, ' '));
    // A link to a valid package, and then a real folder whose metadata is a link; neither is
    // listed, even though both reach good data.
    QFile::link(root() + "/renamed.mossleaf", root() + "/link.mossleaf");
    QDir().mkpath(root() + "/meta-link.mossleaf");
    QFile::link(root() + "/renamed.mossleaf/metadata.json",
                root() + "/meta-link.mossleaf/metadata.json");

    const QList<RemoteNote> notes = provider().listRemoteNotes();
    // Only the renamed package survives the filtering, listed under the id inside its metadata.
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().id, UuidText::toText(good.noteID));
    EXPECT_EQ(notes.first().title, good.title);
    EXPECT_EQ(notes.first().contentHash, good.contentHash);
}

TEST_F(OneDriveFolderSyncProviderTest, ListingAMissingOrPlainFileFolderIsEmpty)
{
    EXPECT_TRUE(provider().listRemoteNotes().isEmpty());
    QDir(root()).removeRecursively();
    // A missing root, and a root that is a plain file, both list as empty instead of throwing as
    // upload does.
    EXPECT_TRUE(provider().listRemoteNotes().isEmpty());
    writeFile(root(), "plain");
    EXPECT_TRUE(provider().listRemoteNotes().isEmpty());
}

TEST_F(OneDriveFolderSyncProviderTest, DownloadRejectsHostileAndTornPackages)
{
    const SyncDocument uploaded = document();
    const QString id = UuidText::toText(uploaded.noteID);
    const QString package = packagePath(uploaded.noteID);
    const QByteArray body = uploaded.documentJSON;

    struct Case
    {
        const char *name;
        std::function<void()> damage;
    };
    // Every damage keeps a path with the right package name, so download finds something and must
    // report it as corrupted rather than notFound.
    const Case cases[] = {
        {"truncated body", [&] { writeFile(package + "/document.json", body.left(5)); }},
        {"no metadata", [&] { QFile::remove(package + "/metadata.json"); }},
        {"metadata not json", [&] { writeFile(package + "/metadata.json", "{"); }},
        {"metadata of another note",
         [&] {
             QByteArray metadata = readFile(package + "/metadata.json");
             // Swaps the note id inside the metadata for a fresh one, leaving the folder name
             // unchanged.
             metadata.replace(id.toLatin1(), UuidText::toText(QUuid::createUuid()).toLatin1());
             writeFile(package + "/metadata.json", metadata);
         }},
        {"body is a link",
         [&] {
             // The linked target holds exactly the right bytes, so only the link itself can cause
             // the rejection.
             writeFile(m_directory.filePath("outside.json"), body);
             QFile::remove(package + "/document.json");
             QFile::link(m_directory.filePath("outside.json"), package + "/document.json");
         }},
        {"body is a folder",
         [&] {
             QFile::remove(package + "/document.json");
             QDir().mkpath(package + "/document.json");
         }},
        {"package is a file",
         [&] {
             QDir(package).removeRecursively();
             writeFile(package, "x");
         }},
        {"package is a link",
         [&] {
             // Moves the real package out of the root and links it back in under its own name.
             QDir(package).rename(package, m_directory.filePath("elsewhere"));
             QFile::link(m_directory.filePath("elsewhere"), package);
         }},
    };
    // Each case starts from a freshly uploaded package. It clears the package whether it is a
    // folder or a file, and clears any "elsewhere" target left by the link case.
    for (const Case &testCase : cases) {
        QDir(package).removeRecursively();
        QFile::remove(package);
        QDir(m_directory.filePath("elsewhere")).removeRecursively();
        provider().upload(uploaded);
        testCase.damage();
        try {
            provider().download(id);
            ADD_FAILURE() << testCase.name;
        } catch (const SyncProviderError &error) {
            EXPECT_EQ(error.kind(), SyncProviderError::Kind::corrupted) << testCase.name;
            // The corrupted error names the note id in its message.
            EXPECT_TRUE(error.message().contains(id)) << testCase.name;
        }
    }
}

TEST_F(OneDriveFolderSyncProviderTest, OtherWritersPackagesWithoutDocumentHashAreRead)
{
    const QUuid id = QUuid::createUuid();
    // Metadata without documentHash, as another writer might produce: the body bytes come back as
    // they are, and plain text stays empty because they do not form a document.
    writeFile(packagePath(id) + "/document.json", "not a document");
    writeFile(packagePath(id) + "/metadata.json",
              R"({"contentHash":"h","deviceID":"d","noteID":")" + UuidText::toText(id).toLatin1() +
                  R"(","title":"t","updatedAt":"2024-01-01T00:00:00Z"})");
    const SyncDocument downloaded = provider().download(UuidText::toText(id));
    EXPECT_EQ(downloaded.documentJSON, QByteArray("not a document"));
    EXPECT_TRUE(downloaded.plainText.isEmpty());
}

TEST_F(OneDriveFolderSyncProviderTest, IdsThatAreNotCanonicalTouchNothing)
{
    const SyncDocument uploaded = document();
    provider().upload(uploaded);
    const QString lower = UuidText::toText(uploaded.noteID).toLower();
    // Ids covering a path escape, an empty id, a separator, and the lower-case form of a real id;
    // download and delete reject each one before touching the disk.
    for (const QString &id : {QStringLiteral("../x"), QString(), QStringLiteral("A/B"), lower}) {
        EXPECT_THROW(provider().download(id), SyncProviderError) << id.toStdString();
        EXPECT_THROW(provider().deleteNote(id), SyncProviderError) << id.toStdString();
    }
    // Even the lower-case spelling of the uploaded id did not delete its package.
    EXPECT_TRUE(QFileInfo::exists(packagePath(uploaded.noteID)));
}

TEST_F(OneDriveFolderSyncProviderTest, DownloadOfNoPackageIsNotFoundAndDeleteRemoves)
{
    const QString missing = UuidText::toText(QUuid::createUuid());
    try {
        provider().download(missing);
        FAIL();
    } catch (const SyncProviderError &error) {
        EXPECT_EQ(error.kind(), SyncProviderError::Kind::notFound);
        // A missing package is notFound, with its own message rather than the corrupted one.
        EXPECT_EQ(error.message(), QStringLiteral("원격에 해당 노트가 없습니다."));
    }
    // Deleting a note that has no package is not an error.
    EXPECT_NO_THROW(provider().deleteNote(missing));

    const SyncDocument uploaded = document();
    provider().upload(uploaded);
    writeFile(m_directory.filePath("keep/file"), "keep");
    // A link inside attachments points at a folder outside the root; deleting the package removes
    // the link but leaves its target's contents.
    QFile::link(m_directory.filePath("keep"), packagePath(uploaded.noteID) + "/attachments/link");
    provider().deleteNote(UuidText::toText(uploaded.noteID));
    EXPECT_FALSE(QFileInfo::exists(packagePath(uploaded.noteID)));
    EXPECT_TRUE(QFileInfo::exists(m_directory.filePath("keep/file")));
}

TEST_F(OneDriveFolderSyncProviderTest, StaleTemporaryFilesAreIgnoredThenRemoved)
{
    const SyncDocument uploaded = document();
    // A package folder holding only a stale temporary file is not a package and is not listed; the
    // next upload of that note clears the file.
    writeFile(packagePath(uploaded.noteID) + "/.document.json.dead.tmp", "partial");
    EXPECT_TRUE(provider().listRemoteNotes().isEmpty());
    provider().upload(uploaded);
    EXPECT_FALSE(QFileInfo::exists(packagePath(uploaded.noteID) + "/.document.json.dead.tmp"));
    EXPECT_EQ(provider().download(UuidText::toText(uploaded.noteID)).documentJSON,
              uploaded.documentJSON);
}

TEST_F(OneDriveFolderSyncProviderTest, StoreIdentityChangesWhenTheFolderIsReplaced)
{
    const QString before = provider().storeIdentity();
    // The identity is stable across calls on the same folder.
    EXPECT_EQ(provider().storeIdentity(), before);
    // The freed inode goes to another folder first, as it may on a real disk.
    QDir(root()).removeRecursively();
    QDir().mkpath(m_directory.filePath("hold"));
    QDir().mkpath(root());
    // The recreated folder at the same path gets a different identity, so the identity follows the
    // folder itself and not its path.
    EXPECT_NE(provider().storeIdentity(), before);
}

} // namespace
} // namespace mossleaf
