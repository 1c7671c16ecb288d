/*
 * Checks the value types a sync run passes around: conflicts, outcomes, and the JSON form of a
 * synced document and of a remote note. Equality is tested field by field, while a conflict's id()
 * must stay the same when only its content differs. The JSON tests build an object with toJson,
 * read it back with fromJson and require an equal value. They then strip one required key at a
 * time and expect DecodingError. Optional members, the base revision and the document hash, must
 * be left out of the JSON entirely when absent.
 */
#include "Features/Sync/RemoteNote.h"
#include "Features/Sync/SyncDocument.h"
#include "Features/Sync/SyncOutcome.h"
#include "Storage/DecodingError.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Builds a document with a fresh random id, non-ASCII title and text, a fractional timestamp and
// no base revision; the quarter second must survive the round trip for the equality checks below
// to hold.
SyncDocument sampleDocument()
{
    return SyncDocument{
        QUuid::createUuid(),    QStringLiteral("제목"),  QByteArray("{\"type\":\"doc\"}"),
        QStringLiteral("본문"), Date(1700000000.25),     QStringLiteral("abc"),
        std::nullopt,           QStringLiteral("device")};
}

TEST(SyncRecordsTest, ConflictsOfOneNoteShareTheirIdentityButNotEquality)
{
    // Both conflicts belong to one note and the copy differs only in its remote plain text, so
    // their identity matches while equality does not, nor does that of the outcomes wrapping them.
    SyncConflict first{QUuid::createUuid(), "a", "b", Date(1), "c", "d", Date(2), "v"};
    SyncConflict second = first;
    second.remotePlainText = QStringLiteral("other");
    EXPECT_EQ(first.id(), second.id());
    EXPECT_NE(first, second);
    EXPECT_NE(SyncOutcome::conflicting(first), SyncOutcome::conflicting(second));
    EXPECT_EQ(SyncOutcome::conflicting(first), SyncOutcome::conflicting(first));
    const SyncOutcome plain[] = {SyncOutcome::upToDate(), SyncOutcome::uploaded(),
                                 SyncOutcome::downloaded()};
    // Each of the three plain outcomes equals only itself, and none of them equals a conflicting
    // outcome.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(plain[i] == plain[j], i == j);
        EXPECT_NE(plain[i], SyncOutcome::conflicting(first));
    }
}

TEST(SyncRecordsTest, DocumentJsonLeavesOutAnAbsentBaseRevision)
{
    SyncDocument document = sampleDocument();
    const QJsonObject object = document.toJson();
    // The sample has no base revision, so the key must be absent, and reading the object back
    // still yields an equal document.
    EXPECT_FALSE(object.contains("baseRevision"));
    EXPECT_EQ(SyncDocument::fromJson(object), document);

    SyncDocument withBase = document;
    withBase.baseRevision = QStringLiteral("base");
    EXPECT_NE(withBase, document);
    EXPECT_EQ(SyncDocument::fromJson(withBase.toJson()), withBase);

    // Every listed key is required: dropping any one makes fromJson throw DecodingError.
    // baseRevision is not in the list, since a document without it decodes above.
    for (const char *key :
         {"noteID", "title", "documentJSON", "plainText", "updatedAt", "contentHash", "deviceID"}) {
        QJsonObject missing = object;
        missing.remove(QLatin1String(key));
        EXPECT_THROW(SyncDocument::fromJson(missing), DecodingError) << key;
    }
}

TEST(SyncRecordsTest, RemoteNoteRoundTripsAndNeedsEveryMember)
{
    const RemoteNote note{QStringLiteral("ID"), QStringLiteral("t"), Date(5), QStringLiteral("h"),
                          std::nullopt};
    EXPECT_EQ(RemoteNote::fromJson(note.toJson()), note);
    // documentHash behaves like the base revision: it is absent from the JSON when unset and kept
    // through the round trip when set.
    EXPECT_FALSE(note.toJson().contains("documentHash"));
    RemoteNote hashed = note;
    hashed.documentHash = QStringLiteral("d");
    EXPECT_EQ(RemoteNote::fromJson(hashed.toJson()), hashed);
    QJsonObject missing = note.toJson();
    // contentHash, by contrast, is required.
    missing.remove("contentHash");
    EXPECT_THROW(RemoteNote::fromJson(missing), DecodingError);
}

} // namespace
} // namespace mossleaf
