/*
 * These tests pin down NoteDragPayload, the JSON form of a list of note ids carried under its own
 * MIME type. Encoding writes an object with a noteIDs array of upper-case ids in the given order,
 * duplicates included. Decoding accepts only that object shape with unbraced id strings in either
 * case, and returns nullopt for anything else. loadNoteIDs reads several dropped QMimeData, merges
 * the ids of every readable payload into one set and hands it to the callback later through the
 * event loop. It returns whether any ids were found.
 */
#include "Features/NoteList/NoteDragPayload.h"

#include "QtPrinters.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

const QUuid a("{6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d}");
const QUuid b("{0a0b0c0d-1111-4222-8333-444455556666}");
const QUuid c("{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}");

// Wraps raw bytes under the payload's MIME type, so malformed payloads can be fed to loadNoteIDs.
std::unique_ptr<QMimeData> dropOf(const QByteArray &bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(NoteDragPayload::mimeType(), bytes);
    return data;
}

TEST(NoteDragPayloadTest, EncodingKeepsOrderAndDuplicatesInUpperCase)
{
    const QByteArray expected = R"({"noteIDs":["0A0B0C0D-1111-4222-8333-444455556666",)"
                                R"("6F1C2A3E-0B7D-4C59-9A11-2E3F4A5B6C7D",)"
                                R"("0A0B0C0D-1111-4222-8333-444455556666"]})";
    // b's text sorts before a's, so the output b, a, b shows that encoding keeps the given order
    // and duplicates instead of sorting or merging.
    EXPECT_EQ((NoteDragPayload{{b, a, b}}.encode()), expected);
    // An empty list still encodes as an object with an empty array, and the payload's type is the
    // only format set on the data.
    const std::unique_ptr<QMimeData> data(NoteDragPayload::mimeData({}));
    EXPECT_EQ(data->formats(), QStringList{"com.mossleaf.app.note-id-list"});
    EXPECT_EQ(data->data(NoteDragPayload::mimeType()), R"({"noteIDs":[]})");
}

TEST(NoteDragPayloadTest, DecodingIsStrict)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::optional<QList<QUuid>> ids;
    };
    // Each case gives the bytes and either the ids expected or nullopt where decoding must refuse.
    // Extra members and lower case are accepted; braces, non-string entries, a null or non-array
    // member, a top-level array and trailing bytes are refused.
    const Case cases[] = {
        {"round trip", NoteDragPayload{{a, b, a}}.encode(), QList<QUuid>{a, b, a}},
        {"lower case and extra members",
         R"({"x":1,"noteIDs":["6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d"]})", QList<QUuid>{a}},
        {"empty list", R"({"noteIDs":[]})", QList<QUuid>{}},
        {"not JSON", "noteIDs", std::nullopt},
        {"member missing", R"({"ids":[]})", std::nullopt},
        {"member null", R"({"noteIDs":null})", std::nullopt},
        {"member not an array", R"({"noteIDs":"6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d"})",
         std::nullopt},
        {"a number among ids", R"({"noteIDs":[1]})", std::nullopt},
        {"braced id", R"({"noteIDs":["{6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d}"]})", std::nullopt},
        {"SQL-looking id", R"({"noteIDs":["'; DROP TABLE notes; --"]})", std::nullopt},
        {"top-level array", R"(["6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d"])", std::nullopt},
        {"trailing bytes", R"({"noteIDs":[]}x)", std::nullopt},
    };
    for (const Case &test : cases) {
        const std::optional<NoteDragPayload> payload = NoteDragPayload::decode(test.bytes);
        // The ASSERT stops at the first case whose accept-or-refuse result is wrong, so *test.ids
        // below is read only when it holds a value.
        ASSERT_EQ(payload.has_value(), test.ids.has_value()) << test.name;
        if (payload)
            EXPECT_EQ(payload->noteIDs, *test.ids) << test.name;
    }
}

TEST(NoteDragPayloadTest, DropsMergeReadablePayloadsAndDeliverLater)
{
    const auto first = dropOf(NoteDragPayload{{a, b}}.encode());
    const auto second = dropOf(NoteDragPayload{{b, c, c}}.encode());
    const auto broken = dropOf("{");
    QMimeData text;
    text.setText(QStringLiteral("6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d"));

    QObject context;
    QList<QSet<QUuid>> delivered;
    // The unreadable payload and the plain-text drop are skipped without failing the whole drop.
    // Ids a, b from first and b, c, c from second merge into the set {a, b, c}.
    const bool accepted =
        NoteDragPayload::loadNoteIDs({first.get(), broken.get(), &text, second.get()}, &context,
                                     [&](const QSet<QUuid> &ids) { delivered.append(ids); });
    EXPECT_TRUE(accepted);
    // Nothing may be delivered before loadNoteIDs returns; the wait below gives the event loop up
    // to a second to deliver.
    EXPECT_TRUE(delivered.isEmpty()) << "delivered inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delivered.isEmpty(); }, 1000));
    // A single delivery carries the merged set, not one delivery per payload.
    EXPECT_EQ(delivered, (QList<QSet<QUuid>>{{a, b, c}}));
}

TEST(NoteDragPayloadTest, DropsWithoutIdentifiersDeliverNothing)
{
    const auto empty = dropOf(NoteDragPayload{}.encode());
    const auto broken = dropOf(R"({"noteIDs":["x"]})");
    QMimeData text;
    text.setText(QStringLiteral("notes"));
    QObject context;
    int calls = 0;
    // No sources, an empty id list, and an unreadable id alongside plain text all yield no ids, so
    // each call returns false.
    for (const QList<const QMimeData *> &drops :
         {QList<const QMimeData *>{}, {empty.get()}, {broken.get(), &text}}) {
        EXPECT_FALSE(NoteDragPayload::loadNoteIDs(drops, &context, [&](auto &) { ++calls; }));
    }
    // Gives any posted delivery time to run before calls is checked.
    QTest::qWait(20);
    EXPECT_EQ(calls, 0);
}

} // namespace
