/*
 * Round-trip tests for the JSON codec. Documents from a seeded generator, and byte-mutated copies
 * of their encodings that still decode, must decode to an equal document whose encoding is
 * byte-identical.
 */
#include "Document/EditorDocument.h"
#include "Document/JSONCodingError.h"

#include "QtPrinters.h"
#include "RandomDocument.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

void expectRoundTrip(const EditorDocument &document)
{
    const QByteArray bytes = document.jsonData();
    const EditorDocument decoded = EditorDocument::decode(bytes);
    EXPECT_EQ(decoded, document) << bytes.toStdString();
    // Re-encoding must reproduce the exact bytes, so the writer's output is a fixed point of
    // read-then-write and not merely an equal tree.
    EXPECT_EQ(decoded.jsonData(), bytes);
}

} // namespace

TEST(DocumentRoundTripTest, GeneratedDocumentsSurviveEncodeAndDecode)
{
    // A fixed seed makes every run check the same 2000 documents.
    RandomDocument generator(20261212);
    for (int iteration = 0; iteration < 2000; ++iteration)
        expectRoundTrip(generator.next());
}

TEST(DocumentRoundTripTest, EveryMutatedInputThatDecodesRoundTrips)
{
    // Byte-level damage of valid documents reaches the reader's odd corners; whatever it still
    // accepts must write back to bytes that read as the same document.
    static const char alphabet[] = "{}[]\":,\\/0123456789.eE+-tfnul ax\x80\xc3\xff";
    RandomDocument generator(7);
    std::mt19937 engine(99);
    int accepted = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        QByteArray bytes = generator.next().jsonData();
        if (bytes.isEmpty())
            continue;
        // Each input gets one to three edits, and each edit replaces, inserts or deletes one byte
        // at a random position.
        for (int edits = 1 + int(engine() % 3); edits > 0; --edits) {
            // The empty inputs skipped above keep this modulo from dividing by zero.
            const qsizetype at = qsizetype(engine() % quint32(bytes.size()));
            // Subtracting one leaves out the array's terminating NUL, so it is never chosen as a
            // replacement.
            const char replacement = alphabet[engine() % (sizeof alphabet - 1)];
            switch (engine() % 3) {
            case 0:
                bytes[at] = replacement;
                break;
            case 1:
                bytes.insert(at, replacement);
                break;
            default:
                bytes.remove(at, 1);
            }
        }
        // Inputs the reader rejects with JSONCodingError are skipped, and any other exception
        // fails the test.
        try {
            const EditorDocument document = EditorDocument::decode(bytes);
            ++accepted;
            expectRoundTrip(document);
        } catch (const JSONCodingError &) {
        }
    }
    // At least one mutated input must still decode, so the round-trip check is not vacuous.
    EXPECT_GT(accepted, 0);
}
