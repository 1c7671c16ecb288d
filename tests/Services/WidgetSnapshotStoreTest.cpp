/*
 * Tests a store that writes a widget snapshot of recent notes as one compact JSON file in a folder
 * and reads it back. The tests check the default location, the encoding with whole-second
 * timestamps, owner-only folder and file modes, and error kinds on failed writes. They also check
 * that any file not matching the strict shape reads as no snapshot at all. The helpers build a
 * sample snapshot and work out the fractionless value a round trip should give. Other helpers
 * write raw JSON bytes so each case can change one field of an otherwise valid file.
 */
#include "Services/WidgetSnapshotStore.h"
#include "QtPrinters.h"
#include "Services/WidgetSnapshotStoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Fixed identifiers, so that the upper-case form written to the file can be compared with a
// literal.
const QUuid firstID = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QUuid secondID = QUuid::fromString(QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0"));

// 2026-12-12T13:54:27Z, plus fractions that the file does not keep.
constexpr double wholeSeconds = 1797083667.0;

// The mode bits; the "user" bits only repeat those of whoever runs the test.
const QFile::Permissions ownerGroupOther(0x7077);

// Two notes that between them cover non-ASCII text, a preview with quotes and a backslash, an
// empty preview and fractional timestamps. The two flags are set oppositely in each note, so
// swapped fields would show.
WidgetSnapshot sampleSnapshot()
{
    return WidgetSnapshot{
        Date(wholeSeconds + 0.75),
        {
            {firstID, QStringLiteral("회의 메모"), QStringLiteral("a/b \"인용\" \\ 끝"),
             Date(wholeSeconds - 60.25), true, false},
            {secondID, QStringLiteral("Untitled"), QString(), Date(wholeSeconds - 3600), false,
             true},
        }};
}

// Builds the value a round trip should give, because the file keeps only whole seconds. With
// floor, wholeSeconds + 0.75 becomes wholeSeconds and wholeSeconds - 60.25 becomes wholeSeconds -
// 61.
WidgetSnapshot withoutFractions(WidgetSnapshot snapshot)
{
    snapshot.generatedAt = Date(std::floor(snapshot.generatedAt.secondsSince1970()));
    for (WidgetNoteSummary &note : snapshot.notes)
        note.updatedAt = Date(std::floor(note.updatedAt.secondsSince1970()));
    return snapshot;
}

QString snapshotFile(const QString &folder)
{
    return QDir(folder).filePath(WidgetSnapshotStore::fileName());
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unopenable or missing file reads as empty bytes rather than failing, so callers can
    // compare the result directly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, so cases can place a file in a folder the store has not
    // made yet. The ASSERT inside this void helper only ends the helper, not the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A valid file of one note, as JSON objects so that cases can change one part of it.
QJsonObject validNote()
{
    return QJsonObject{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                       {"title", "제목"},
                       {"preview", "미리 보기"},
                       {"updatedAt", "2026-12-12T13:53:27Z"},
                       {"isFavorite", false},
                       {"isPinned", true}};
}

// The default argument lets a case swap only the note while keeping a valid root.
QJsonObject validRoot(const QJsonObject &note = validNote())
{
    return QJsonObject{{"generatedAt", "2026-12-12T13:54:27Z"}, {"notes", QJsonArray{note}}};
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

TEST(WidgetSnapshotStoreTest, LivesInTheWidgetFolderOfTheDataLocation)
{
    EXPECT_EQ(WidgetSnapshotStore::folderName(), QStringLiteral("MossleafWidget"));
    EXPECT_EQ(WidgetSnapshotStore::fileName(), QStringLiteral("recent-notes.json"));
    // The default directory is derived from XDG_DATA_HOME, so the tests that use it depend on that
    // variable pointing at a test location.
    EXPECT_EQ(WidgetSnapshotStore::directoryURL(),
              QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("MossleafWidget"));
}

TEST(WidgetSnapshotStoreTest, RoundTripKeepsEverythingButFractionalSeconds)
{
    WidgetSnapshotStore::write(sampleSnapshot());

    const std::optional<WidgetSnapshot> read = WidgetSnapshotStore::read();
    ASSERT_TRUE(read.has_value());
    // The comparison only holds once the fractional seconds are dropped from the expected
    // snapshot.
    EXPECT_EQ(*read, withoutFractions(sampleSnapshot()));
}

TEST(WidgetSnapshotStoreTest, WritesCompactJSONWithUpperCaseIdsAndWholeSecondDates)
{
    WidgetSnapshotStore::write(sampleSnapshot());
    const QByteArray bytes = readAll(snapshotFile(WidgetSnapshotStore::directoryURL()));

    // Compact output has no newline anywhere, not even a trailing one.
    EXPECT_FALSE(bytes.contains('\n'));
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(root.value("generatedAt").toString(), QStringLiteral("2026-12-12T13:54:27Z"));
    const QJsonObject first = root.value("notes").toArray().at(0).toObject();
    EXPECT_EQ(first.value("id").toString(), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    // The first note was updated 60.25 seconds before, and flooring turns that into 61 seconds
    // before. That is why the written seconds read 26 rather than 27.
    EXPECT_EQ(first.value("updatedAt").toString(), QStringLiteral("2026-12-12T13:53:26Z"));
    EXPECT_EQ(first.value("isFavorite"), QJsonValue(true));
    const QJsonObject second = root.value("notes").toArray().at(1).toObject();
    // An empty QString preview is written as an empty JSON string, not as null and not left out.
    EXPECT_EQ(second.value("preview"), QJsonValue(QString()));
}

TEST(WidgetSnapshotStoreTest, EmptySnapshotIsAnEmptyNotesArray)
{
    const WidgetSnapshot empty{Date(wholeSeconds), {}};
    WidgetSnapshotStore::write(empty);

    const QJsonObject root =
        QJsonDocument::fromJson(readAll(snapshotFile(WidgetSnapshotStore::directoryURL())))
            .object();
    // A snapshot with no notes still writes the notes key, as an empty array, and reads back
    // equal.
    EXPECT_EQ(root.value("notes"), QJsonValue(QJsonArray()));
    EXPECT_EQ(WidgetSnapshotStore::read(), empty);
}

TEST(WidgetSnapshotStoreTest, CreatesMissingFoldersPrivateToTheUser)
{
    QTemporaryDir root;
    const QString folder = root.filePath("missing/parents/MossleafWidget");

    WidgetSnapshotStore::write(sampleSnapshot(), folder);

    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The mask from the top of the file ignores the user bits, so only the owner, group and other
    // bits are compared. The folder must be owner read, write and search only.
    EXPECT_EQ(QFileInfo(folder).permissions() & ownerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo file(snapshotFile(folder));
    // The file must be owner read and write only.
    EXPECT_EQ(file.permissions() & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
    // Hidden entries are listed too, so a leftover temporary file from the write would make this
    // fail.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{WidgetSnapshotStore::fileName()});
}

TEST(WidgetSnapshotStoreTest, ReplacesTheFileWholeAndLeavesTheRestOfTheFolderAlone)
{
    const QString folder = WidgetSnapshotStore::directoryURL();
    // An unrelated file in the same folder must survive every write.
    writeFile(QDir(folder).filePath("other.txt"), "keep");
    WidgetSnapshotStore::write(sampleSnapshot());

    const WidgetSnapshot shorter{Date(wholeSeconds + 5), {}};
    // A shorter snapshot is written over a longer one. Reading it back equal shows that no
    // trailing bytes of the old file remain.
    WidgetSnapshotStore::write(shorter);

    EXPECT_EQ(WidgetSnapshotStore::read(), shorter);
    EXPECT_EQ(readAll(QDir(folder).filePath("other.txt")), QByteArray("keep"));
}

TEST(WidgetSnapshotStoreTest, FailedWritesThrowAndKeepThePreviousFile)
{
    QTemporaryDir root;

    const QString blockedFolder = root.filePath("MossleafWidget");
    // A plain file sitting at the folder's path makes folder creation fail.
    writeFile(blockedFolder, "a file where the folder should be");
    try {
        WidgetSnapshotStore::write(sampleSnapshot(), blockedFolder);
        FAIL() << "a plain file in place of the folder must fail the write";
    } catch (const WidgetSnapshotStoreError &error) {
        EXPECT_EQ(error.kind(), WidgetSnapshotStoreError::Kind::folderUnavailable);
        // The message embeds the folder path inside parentheses.
        EXPECT_EQ(error.message(), QStringLiteral("위젯 데이터 폴더를 만들 수 없습니다 (") +
                                       blockedFolder + QStringLiteral(")."));
    }

    const QString folder = root.filePath("writable");
    WidgetSnapshotStore::write(sampleSnapshot(), folder);
    const QByteArray before = readAll(snapshotFile(folder));
    // NaN and ±1e20 seconds have no timestamp form in the file. Each must throw encodingFailed
    // before the existing file is touched, which the next two checks confirm byte for byte and by
    // listing the entries.
    for (double badDate : {std::nan(""), 1e20, -1e20}) {
        WidgetSnapshot broken = sampleSnapshot();
        broken.notes[1].updatedAt = Date(badDate);
        try {
            WidgetSnapshotStore::write(broken, folder);
            FAIL() << "a date without a file form must fail the write: " << badDate;
        } catch (const WidgetSnapshotStoreError &error) {
            EXPECT_EQ(error.kind(), WidgetSnapshotStoreError::Kind::encodingFailed);
        }
    }
    EXPECT_EQ(readAll(snapshotFile(folder)), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{WidgetSnapshotStore::fileName()});

    const QString occupied = root.filePath("occupied");
    // mkpath on the file's own path puts a directory where the file belongs, so the write must
    // throw. Only the exception type is checked here.
    QDir().mkpath(snapshotFile(occupied));
    EXPECT_THROW(WidgetSnapshotStore::write(sampleSnapshot(), occupied), WidgetSnapshotStoreError);
}

TEST(WidgetSnapshotStoreTest, ReadingWithoutFolderOrFileGivesNothing)
{
    QTemporaryDir root;
    // The three cases are a missing folder, an existing folder without the file, and the default
    // location.
    EXPECT_EQ(WidgetSnapshotStore::read(root.filePath("absent")), std::nullopt);
    EXPECT_EQ(WidgetSnapshotStore::read(root.path()), std::nullopt);
    EXPECT_EQ(WidgetSnapshotStore::read(), std::nullopt);
}

TEST(WidgetSnapshotStoreTest, ReadsTolerantFilesTheSameAsStrictOnes)
{
    QJsonObject lowerCaseNote = validNote();
    // Lower-case ids, unknown keys in a note or in the root, and a non-UTC zone offset must all be
    // accepted. The +09:00 time names the same instant as the valid note's Z time.
    lowerCaseNote["id"] = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    QJsonObject extraNote = validNote();
    extraNote["color"] = "green";
    QJsonObject extraRoot = validRoot();
    extraRoot["version"] = 2;
    QJsonObject offsetNote = validNote();
    offsetNote["updatedAt"] = "2026-12-12T22:53:27+09:00";

    // The valid note is one minute before generatedAt, hence wholeSeconds - 60.
    const WidgetSnapshot expected{Date(wholeSeconds),
                                  {{firstID, QStringLiteral("제목"), QStringLiteral("미리 보기"),
                                    Date(wholeSeconds - 60), false, true}}};
    const QString folder = WidgetSnapshotStore::directoryURL();
    for (const QJsonObject &root : {validRoot(), validRoot(lowerCaseNote), validRoot(extraNote),
                                    extraRoot, validRoot(offsetNote)}) {
        writeFile(snapshotFile(folder), json(root));
        EXPECT_EQ(WidgetSnapshotStore::read(), expected) << json(root).toStdString();
    }
}

TEST(WidgetSnapshotStoreTest, AnythingButAValidSnapshotReadsAsNothing)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Passing an undefined value removes the key, so one helper covers both the missing and the
    // wrong-value cases.
    const auto noteWith = [](const char *key, const QJsonValue &value) {
        QJsonObject note = validNote();
        if (value.isUndefined())
            note.remove(key);
        else
            note[key] = value;
        return json(validRoot(note));
    };
    const auto rootWith = [](const char *key, const QJsonValue &value) {
        QJsonObject root = validRoot();
        if (value.isUndefined())
            root.remove(key);
        else
            root[key] = value;
        return json(root);
    };
    // The undefined value acts as the "remove the key" marker for the two helpers above.
    const QJsonValue missing(QJsonValue::Undefined);
    // Each case breaks one rule. On reading, timestamps must be whole seconds with a zone, ids
    // must be unbraced and complete, and flags must be JSON booleans rather than 1. Preview must
    // be a string, with null rejected just like a missing key.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"malformed JSON", json(validRoot()).chopped(1)},
        {"array at top", "[]"},
        {"invalid UTF-8", "{\"generatedAt\":\"2026-12-12T13:54:27Z\",\"notes\":[],\"x\":\"\xff\"}"},
        {"preview missing", noteWith("preview", missing)},
        {"preview null", noteWith("preview", QJsonValue::Null)},
        {"title missing", noteWith("title", missing)},
        {"title a number", noteWith("title", 3)},
        {"id malformed", noteWith("id", "6F9619FF-8B86-D011-B42D")},
        {"id braced", noteWith("id", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}")},
        {"isPinned missing", noteWith("isPinned", missing)},
        {"isFavorite as 1", noteWith("isFavorite", 1)},
        {"updatedAt fractional", noteWith("updatedAt", "2026-12-12T13:53:27.500Z")},
        {"updatedAt without zone", noteWith("updatedAt", "2026-12-12T13:53:27")},
        {"updatedAt date only", noteWith("updatedAt", "2026-12-12")},
        {"updatedAt impossible", noteWith("updatedAt", "2026-13-12T13:53:27Z")},
        {"updatedAt number", noteWith("updatedAt", 1797083607)},
        {"note not an object",
         json(QJsonObject{{"generatedAt", "2026-12-12T13:54:27Z"}, {"notes", QJsonArray{"note"}}})},
        {"generatedAt missing", rootWith("generatedAt", missing)},
        {"generatedAt fractional", rootWith("generatedAt", "2026-12-12T13:54:27.1Z")},
        {"notes missing", rootWith("notes", missing)},
        {"notes null", rootWith("notes", QJsonValue::Null)},
    };
    const QString folder = WidgetSnapshotStore::directoryURL();
    for (const Case &testCase : cases) {
        writeFile(snapshotFile(folder), testCase.bytes);
        // The case name is printed when a case fails, because every case reads through the same
        // file.
        EXPECT_EQ(WidgetSnapshotStore::read(), std::nullopt) << testCase.name;
    }
}

} // namespace
