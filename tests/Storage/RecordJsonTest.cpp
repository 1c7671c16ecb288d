/*
 * Tests the JSON form of the stored records. Every record type must decode back to an equal value,
 * and the note's keys are its field names. Absent optionals are left out on writing and read back
 * from either a missing key or null. Bad input must throw `DecodingError` with the kind that
 * matches the fault: a missing key, a wrong JSON type, or a value of the right type that cannot be
 * read.
 */
#include "Storage/Attachment.h"
#include "Storage/DecodingError.h"
#include "Storage/Folder.h"
#include "Storage/Note.h"
#include "Storage/NoteRevision.h"
#include "Storage/NoteTagLink.h"
#include "Storage/Tag.h"

#include "QtPrinters.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Invalid JSON yields an empty object, which makes a decode fail on its first required key.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Returns the kind of the `DecodingError` thrown, or no value when decoding succeeds; other
// exception types are not caught.
template <typename Record>
std::optional<DecodingError::Kind> decodingErrorOf(const QJsonObject &object)
{
    try {
        Record::fromJson(object);
    } catch (const DecodingError &error) {
        return error.kind();
    }
    return std::nullopt;
}

Note sampleNote()
{
    Note note;
    note.folderID = QUuid::createUuid();
    note.title = QStringLiteral("제목");
    // The explicit length of 16 keeps the embedded NUL and the 0xFF byte, so the round trip must
    // carry raw bytes that are not valid UTF-8.
    note.documentJSON = QByteArray("{\"type\":\"doc\"}\x00\xff", 16);
    note.plainText = QStringLiteral("본문");
    // Fractional seconds check that the stored time keeps sub-second precision.
    note.createdAt = Date(1700000000.123456);
    note.updatedAt = Date(1700000001.654321);
    note.deletedAt = Date(1700000002.5);
    note.isFavorite = true;
    note.source = NoteSource::oneDrive;
    note.contentHash = QStringLiteral("abc");
    note.syncState = SyncState::synced;
    note.kind = NoteKind::diagram;
    return note;
}

TEST(RecordJsonTest, RecordsRoundTripWithTheirFieldNamesAsKeys)
{
    const Note note = sampleNote();
    EXPECT_EQ(Note::fromJson(note.toJson()), note);
    // `QJsonObject` keeps its keys sorted, hence the alphabetical list. `isPinned` is written even
    // though it is false.
    EXPECT_EQ(note.toJson().keys(),
              (QStringList{"contentHash", "createdAt", "deletedAt", "documentJSON", "folderID",
                           "id", "isFavorite", "isPinned", "kind", "plainText", "source",
                           "syncState", "title", "updatedAt"}));

    Folder folder;
    folder.parentID = QUuid::createUuid();
    folder.name = QStringLiteral("folder");
    folder.colorHex = QStringLiteral("#abcdef");
    folder.sortIndex = -4;
    EXPECT_EQ(Folder::fromJson(folder.toJson()), folder);

    const Tag tag{QUuid::createUuid(), QStringLiteral("tag"), QStringLiteral("#fff")};
    EXPECT_EQ(Tag::fromJson(tag.toJson()), tag);

    const NoteTagLink link{QUuid::createUuid(), QUuid::createUuid()};
    EXPECT_EQ(NoteTagLink::fromJson(link.toJson()), link);

    NoteRevision revision;
    revision.noteID = note.id;
    revision.documentJSON = note.documentJSON;
    revision.reason = NoteRevisionReason::beforeExternalSync;
    EXPECT_EQ(NoteRevision::fromJson(revision.toJson()), revision);

    Attachment attachment;
    attachment.noteID = note.id;
    attachment.storedFileName = QStringLiteral("a.pdf");
    attachment.originalFileName = QStringLiteral("원본.pdf");
    attachment.mimeType = QStringLiteral("application/pdf");
    // A size beyond 32 bits but within the 2^53 range that a JSON double holds exactly.
    attachment.byteSize = 1234567890123;
    EXPECT_EQ(Attachment::fromJson(attachment.toJson()), attachment);
}

TEST(RecordJsonTest, AbsentOptionalsAreLeftOutAndReadFromMissingOrNull)
{
    Note note = sampleNote();
    note.folderID.reset();
    note.deletedAt.reset();
    const QJsonObject written = note.toJson();
    EXPECT_FALSE(written.contains("folderID"));
    EXPECT_FALSE(written.contains("deletedAt"));
    QJsonObject withNulls = written;
    // Missing and null read the same, and unknown keys are ignored.
    withNulls.insert("folderID", QJsonValue::Null);
    withNulls.insert("deletedAt", QJsonValue::Null);
    withNulls.insert("unknownKey", 1);
    EXPECT_EQ(Note::fromJson(withNulls), note);
    EXPECT_FALSE(Note::fromJson(withNulls).isDeleted());

    Folder folder;
    folder.name = QStringLiteral("top");
    EXPECT_FALSE(folder.toJson().contains("parentID"));
    EXPECT_FALSE(folder.toJson().contains("colorHex"));
    const Tag tag{QUuid::createUuid(), QStringLiteral("plain"), std::nullopt};
    EXPECT_FALSE(tag.toJson().contains("colorHex"));
    // A lowercase UUID string is accepted as an id.
    EXPECT_EQ(Tag::fromJson(parse(R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","name":"x",)"
                                  R"("colorHex":null})"))
                  .colorHex,
              std::nullopt);
}

TEST(RecordJsonTest, MissingKeysWrongTypesAndUnknownCasesFail)
{
    const QJsonObject note = sampleNote().toJson();
    const auto without = [&](const char *key) {
        QJsonObject copy = note;
        copy.remove(QString::fromLatin1(key));
        return copy;
    };
    const auto with = [&](const char *key, const QJsonValue &value) {
        QJsonObject copy = note;
        copy.insert(QString::fromLatin1(key), value);
        return copy;
    };
    const struct
    {
        QJsonObject object;
        DecodingError::Kind kind;
    } cases[] = {
        {without("kind"), DecodingError::Kind::keyNotFound},
        {without("title"), DecodingError::Kind::keyNotFound},
        {with("source", "Local"), DecodingError::Kind::dataCorrupted},
        {with("syncState", 1), DecodingError::Kind::typeMismatch},
        {with("isPinned", 1), DecodingError::Kind::typeMismatch},
        {with("createdAt", "2023-11-14T22:13:20Z"), DecodingError::Kind::typeMismatch},
        {with("id", "not an id"), DecodingError::Kind::dataCorrupted},
        {with("documentJSON", "not base64!"), DecodingError::Kind::dataCorrupted},
        {with("folderID", 5), DecodingError::Kind::typeMismatch},
    };
    for (const auto &[object, kind] : cases)
        EXPECT_EQ(decodingErrorOf<Note>(object), kind);

    // "edit" is not a known reason, so the value has the right type but cannot be read.
    EXPECT_EQ(decodingErrorOf<NoteRevision>(parse(
                  R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","noteID":"6F9619FF-8B86-D011-)"
                  R"(B42D-00C04FC964FF","documentJSON":"","plainText":"","reason":"edit",)"
                  R"("createdAt":0})")),
              DecodingError::Kind::dataCorrupted);
    QJsonObject folder = Folder().toJson();
    // A fractional number where an integer is expected counts as a type mismatch.
    folder.insert("sortIndex", 1.5);
    EXPECT_EQ(decodingErrorOf<Folder>(folder), DecodingError::Kind::typeMismatch);
    // Only `noteID` is given, so the link's other id key is missing.
    EXPECT_EQ(decodingErrorOf<NoteTagLink>(parse(R"({"noteID":"6F9619FF-8B86-D011-B42D-)"
                                                 R"(00C04FC964FF"})")),
              DecodingError::Kind::keyNotFound);
    QJsonObject attachment = Attachment().toJson();
    attachment.remove("mimeType");
    EXPECT_EQ(decodingErrorOf<Attachment>(attachment), DecodingError::Kind::keyNotFound);
}

} // namespace
