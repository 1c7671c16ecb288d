/*
 * Feeds one byte stream to SSELineReader in many different splittings and checks that the lines it
 * yields never depend on where the stream was cut. It then checks that a line too long to keep is
 * thrown away while it is still arriving.
 */
#include "Features/AI/SSELineReader.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Each cut is an ascending absolute offset into bytes. The pieces between cuts go to feed in
// order, and finish flushes the last, unterminated line.
QList<QString> readAll(const QByteArray &bytes, const QList<qsizetype> &cuts)
{
    SSELineReader reader;
    QList<QString> lines;
    qsizetype start = 0;
    for (const qsizetype cut : cuts) {
        lines += reader.feed(bytes.mid(start, cut - start));
        start = cut;
    }
    lines += reader.feed(bytes.mid(start));
    lines += reader.finish();
    return lines;
}

TEST(SSELineReaderTest, LinesAreTheSameWhateverTheChunking)
{
    const QByteArray bytes =
        "a\nb\r\nc\rd\r\n\r\n" + QStringLiteral("한글 줄").toUtf8() + "\n\xff\xfe bad\nlast";
    const QList<QString> expected{"a", "b", "c", "d", "", QStringLiteral("한글 줄"), "last"};
    EXPECT_EQ(readAll(bytes, {}), expected);
    for (qsizetype cut = 1; cut < bytes.size(); ++cut)
        EXPECT_EQ(readAll(bytes, {cut}), expected) << "cut at " << cut;
    // The fixed seed makes the 200 random splittings, with pieces of 1 to 4 bytes, repeat on every
    // run.
    QRandomGenerator random(12);
    for (int round = 0; round < 200; ++round) {
        QList<qsizetype> cuts;
        for (qsizetype at = 0; at < bytes.size(); at += 1 + random.bounded(4))
            cuts.append(at);
        EXPECT_EQ(readAll(bytes, cuts), expected);
    }
}

TEST(SSELineReaderTest, AnOverlongLineIsDroppedAsItArrives)
{
    SSELineReader reader;
    EXPECT_TRUE(reader.feed("data: start").isEmpty());
    const QByteArray block(256 * 1024, 'x');
    for (int index = 0; index < 5; ++index)
        EXPECT_TRUE(reader.feed(block).isEmpty());
    // Five 256 KiB blocks push the line past the reader's limit. Everything up to the next
    // newline, including "tail", is lost, and feed returned nothing in the meantime.
    EXPECT_EQ(reader.feed("tail\nnext\n"), QList<QString>{"next"});
    EXPECT_TRUE(reader.finish().isEmpty());
}

} // namespace
