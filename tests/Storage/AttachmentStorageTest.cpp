/*
 * Tests storage that decodes base64 attachment data and writes it to a file under the base
 * directory, inside a folder named after the sanitised id and under the sanitised file name. The
 * base directory comes from a provider function passed to the constructor. The fixture's provider
 * counts its calls and returns a temporary folder, which shows whether rejected input ever reached
 * it. The tests cover how names are sanitised and cut, replacement on a second save, and lookup of
 * missing files. They also cover the error kinds for file system failures, and exceptions from the
 * provider passing through unchanged.
 */
#include "Storage/AttachmentStorage.h"
#include "Storage/AttachmentStorageError.h"
#include "Storage/FileSystemError.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class AttachmentStorageTest : public testing::Test
{
protected:
    // The EXPECT reports the path when the file won't open. The helper then returns empty bytes,
    // so the test goes on.
    QByteArray read(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // The entry names directly below the base directory.
    QStringList entries(const QString &directory = QString())
    {
        // With no argument this lists the base directory. Hidden entries are included so that
        // dot-files and temporary files show up, and sorting by name keeps the comparisons stable.
        return QDir(directory.isEmpty() ? base.path() : directory)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString pathOf(const QString &directory, const QString &file)
    {
        // An empty file name yields a path ending in a slash, which QDir still accepts as the
        // folder itself.
        return QDir(base.path()).filePath(directory + QLatin1Char('/') + file);
    }

    // Gives the kind of any AttachmentStorageError the function throws, or nullopt if it returns
    // normally. Any other exception passes through.
    template <typename Function>
    std::optional<AttachmentStorageError::Kind> attachmentErrorOf(Function function)
    {
        try {
            function();
        } catch (const AttachmentStorageError &error) {
            return error.kind();
        }
        return std::nullopt;
    }

    QTemporaryDir base;
    int providerCalls = 0;
    // Declared after base and providerCalls, so both already exist when the provider can first be
    // called.
    AttachmentStorage storage{[this] {
        ++providerCalls;
        return base.path();
    }};
};

TEST_F(AttachmentStorageTest, SavedFileIsFoundAgainUnderItsIdentifierAndName)
{
    // The explicit length of 19 keeps the NUL byte, which a C string would end at.
    const QByteArray bytes("%PDF-1.7 \x00\xff binary", 19);
    const QString saved = storage.save(QStringLiteral("A1B2"), QStringLiteral("보고서.pdf"),
                                       QString::fromLatin1(bytes.toBase64()));
    // save returns the full path, and url gives back that same path for the same id and name.
    EXPECT_EQ(saved, pathOf("A1B2", "보고서.pdf"));
    EXPECT_EQ(read(saved), bytes);
    EXPECT_EQ(storage.url(QStringLiteral("A1B2"), QStringLiteral("보고서.pdf")), saved);
    // The atomic write leaves no temporary file behind.
    EXPECT_EQ(entries(pathOf("A1B2", "")), QStringList{"보고서.pdf"});
}

TEST_F(AttachmentStorageTest, NamesNeverLeaveTheBaseDirectory)
{
    // Each row gives an id and a file name, then the folder and file expected under base. Empty,
    // dot-only, blank or all-forbidden names fall back to a fixed default, and separators and
    // reserved characters become '-'. A leading dot is dropped, and control and zero-width
    // characters vanish.
    const struct
    {
        QString attachmentId;
        QString fileName;
        QString directory;
        QString file;
    } cases[] = {
        {"", "", "attachment", "첨부파일"},
        {"...", ".", "attachment", "첨부파일"},
        {" \t ", "..", "attachment", "첨부파일"},
        {"/:*?", "\"<>|", "attachment", "첨부파일"},
        {"../../etc", "../../passwd", "-..-etc", "-..-passwd"},
        {"/etc", "/tmp/evil.sh", "-etc", "-tmp-evil.sh"},
        {"..\\..\\x", ".hidden", "-..-x", "hidden"},
        {"id\x01\u200b", "a\nb.txt", "id", "ab.txt"},
    };
    for (const auto &[attachmentId, fileName, directory, file] : cases) {
        const QString saved = storage.save(attachmentId, fileName, QStringLiteral("aGk="));
        EXPECT_EQ(saved, pathOf(directory, file)) << attachmentId.toStdString();
        // The file's parent is the expected folder and its grandparent is base itself, so no name
        // reaches above base or sits deeper than one folder.
        EXPECT_EQ(QFileInfo(saved).dir().absolutePath(),
                  QDir(base.path()).absoluteFilePath(directory));
        EXPECT_EQ(QFileInfo(QFileInfo(saved).absolutePath()).absolutePath(),
                  QFileInfo(base.path()).absoluteFilePath());
        EXPECT_EQ(storage.url(attachmentId, fileName), saved);
    }
    // Five folders in all, because the first four cases share the default folder.
    EXPECT_EQ(entries(), (QStringList{"-..-etc", "-..-x", "-etc", "attachment", "id"}));
}

TEST_F(AttachmentStorageTest, LongFileNamesAreCutAlikeWhenSavingAndOpening)
{
    // The name is 204 characters long and is kept as its first 150 n's, which drops the extension
    // too. Since url cuts the name the same way, it still finds the saved file.
    const QString longName = QString(200, QLatin1Char('n')) + QStringLiteral(".txt");
    const QString saved = storage.save(QStringLiteral("id"), longName, QStringLiteral("eA=="));
    EXPECT_EQ(QFileInfo(saved).fileName(), QString(150, QLatin1Char('n')));
    EXPECT_EQ(storage.url(QStringLiteral("id"), longName), saved);
}

TEST_F(AttachmentStorageTest, InvalidBase64TouchesNothing)
{
    // These are rejected in turn: an embedded newline, an embedded space, missing padding, a lone
    // character, extra padding, characters outside the alphabet, data after the padding, and
    // non-ASCII text.
    for (const QString &text :
         {QStringLiteral("aGVs\nbG8="), QStringLiteral("aGVs bG8="), QStringLiteral("aGVsbG8"),
          QStringLiteral("a"), QStringLiteral("aGVsbG8=="), QStringLiteral("@@@@"),
          QStringLiteral("aGVsbG8=aGVs"), QStringLiteral("가나다라")}) {
        EXPECT_EQ(attachmentErrorOf([&] { storage.save("id", "file", text); }),
                  AttachmentStorageError::Kind::invalidBase64)
            << text.toStdString();
    }
    // Decoding fails before the provider is asked for the base, so nothing is created.
    EXPECT_EQ(providerCalls, 0);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(AttachmentStorageError::invalidBase64().message(),
              "첨부파일 데이터를 읽을 수 없습니다.");
}

TEST_F(AttachmentStorageTest, SavingAgainReplacesAndOtherNamesShareTheDirectory)
{
    storage.save(QStringLiteral("id"), QStringLiteral("a.txt"), QStringLiteral("Zmlyc3Q="));
    storage.save(QStringLiteral("id"), QStringLiteral("a.txt"), QStringLiteral("c2Vjb25k"));
    // An empty string decodes to an empty file, not an error.
    storage.save(QStringLiteral("id"), QStringLiteral("b.txt"), QString());
    EXPECT_EQ(entries(pathOf("id", "")), (QStringList{"a.txt", "b.txt"}));
    // The second save replaced the first file's content.
    EXPECT_EQ(read(pathOf("id", "a.txt")), "second");
    EXPECT_EQ(read(pathOf("id", "b.txt")), QByteArray());

    // Identifiers that sanitise alike share one directory.
    storage.save(QStringLiteral("x/y"), QStringLiteral("one"), QString());
    // "x/y" and "x:y" both sanitise to "x-y", so they land in one folder.
    storage.save(QStringLiteral("x:y"), QStringLiteral("two"), QString());
    EXPECT_EQ(entries(pathOf("x-y", "")), (QStringList{"one", "two"}));
}

TEST_F(AttachmentStorageTest, MissingFilesAreNotFound)
{
    EXPECT_EQ(attachmentErrorOf([&] { storage.url("never", "saved"); }),
              AttachmentStorageError::Kind::notFound);
    const QString saved = storage.save(QStringLiteral("id"), QStringLiteral("f"), QString());
    // Removing the file behind the storage's back makes url report notFound. The folder itself
    // stays, as the following entries check shows.
    QFile::remove(saved);
    EXPECT_EQ(attachmentErrorOf([&] { storage.url("id", "f"); }),
              AttachmentStorageError::Kind::notFound);
    EXPECT_EQ(entries(), QStringList{"id"});
    EXPECT_EQ(AttachmentStorageError::notFound().message(),
              "첨부파일을 찾을 수 없습니다. 원본이 이동되거나 삭제되었을 수 있습니다.");
}

TEST_F(AttachmentStorageTest, FileSystemFailuresAreReportedAndKeepEarlierFiles)
{
    // A plain file where the attachment's directory belongs.
    QFile blocker(pathOf("blocked", "").chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        storage.save(QStringLiteral("blocked"), QStringLiteral("f"), QStringLiteral("eA=="));
        FAIL() << "wrote below a plain file";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.kind(), FileSystemError::Kind::createDirectoryFailed);
    }

    // A directory where the file belongs: the write fails and what stood there stays.
    QDir().mkpath(pathOf("id", "taken"));
    try {
        storage.save(QStringLiteral("id"), QStringLiteral("taken"), QStringLiteral("eA=="));
        FAIL() << "replaced a directory with a file";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.kind(), FileSystemError::Kind::writeFailed);
        EXPECT_TRUE(error.message().startsWith("파일을 저장할 수 없습니다 ("));
    }
    // The failed write left the directory in place and left no temporary file beside it.
    EXPECT_TRUE(QFileInfo(pathOf("id", "taken")).isDir());
    EXPECT_EQ(entries(pathOf("id", "")), QStringList{"taken"});
}

TEST_F(AttachmentStorageTest, ProviderFailurePassesUnchanged)
{
    struct DirectoryMissing : std::exception
    {
    };
    // The provider throws a type the storage does not know. A const instance shows that save and
    // url can both be called on const storage.
    const AttachmentStorage failing([]() -> QString { throw DirectoryMissing(); });
    EXPECT_THROW(failing.save("id", "f", "eA=="), DirectoryMissing);
    EXPECT_THROW(failing.url("id", "f"), DirectoryMissing);
}

} // namespace
