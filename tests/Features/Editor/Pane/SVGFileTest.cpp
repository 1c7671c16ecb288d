/*
 * Tests SVGFile, which reads an SVG file as strict UTF-8 text and writes text back as UTF-8,
 * reporting each failure as a MossleafError whose message names the cause. Reads are refused for
 * malformed UTF-8, for files larger than SVGFile::maximumBytes, and for files that cannot be
 * opened. A failed write must leave the bytes of an existing file as they were.
 */
#include "Features/Editor/Pane/SVGFile.h"
#include "Foundation/MossleafError.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Returns the message of the MossleafError that read throws, or an empty string if it returns
// normally, so a case can compare messages directly.
QString readError(const QString &path)
{
    try {
        SVGFile::read(path);
    } catch (const MossleafError &error) {
        return error.message();
    }
    return QString();
}

TEST(SVGFileTest, ReadsStrictUTF8Whole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg><text>한글 R&amp;D</text></svg>\n";
    writeBytes(path, svg);
    EXPECT_EQ(SVGFile::read(path), QString::fromUtf8(svg));

    struct Case
    {
        QByteArray bytes;
        QString message;
    };
    // A stray 0xFF byte, a multi-byte sequence cut short at the end of the file, and an overlong
    // two-byte sequence are all refused rather than read with replacement characters.
    const Case cases[] = {
        {"<svg>\xff</svg>", "SVG를 불러오지 못했습니다: UTF-8 텍스트 파일이 아닙니다."},
        {"<svg>\xed\x95", "SVG를 불러오지 못했습니다: UTF-8 텍스트 파일이 아닙니다."},
        {"\xc0\xaf", "SVG를 불러오지 못했습니다: UTF-8 텍스트 파일이 아닙니다."},
    };
    for (const Case &c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(readError(path), c.message) << c.bytes.toHex().toStdString();
    }
    EXPECT_EQ(readError(dir.filePath("missing.svg")),
              "SVG를 불러오지 못했습니다: 파일을 열 수 없습니다.");
}

TEST(SVGFileTest, RefusesFilesOverFiftyMegabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Grows the file to one byte past the limit without writing its contents, so the read has to
    // refuse it on size alone.
    ASSERT_TRUE(file.resize(SVGFile::maximumBytes + 1));
    file.close();
    EXPECT_EQ(readError(path), "SVG를 불러오지 못했습니다: 파일이 50MB보다 큽니다.");
}

TEST(SVGFileTest, WritesExactBytesAndKeepsAnOldFileWholeOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("다이어그램.svg");
    SVGFile::write(path, "<svg>한</svg>");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // 한 is written as its three UTF-8 bytes, with no byte order mark or trailing newline added.
    EXPECT_EQ(written.readAll(), QByteArray("<svg>\xed\x95\x9c</svg>"));
    written.close();

    // A folder that cannot exist refuses the write whoever runs the test.
    EXPECT_THROW(SVGFile::write(dir.filePath("다이어그램.svg/x.svg"), "<svg/>"), MossleafError);

    // With the folder read-only, the write is expected to throw. When running as root the
    // permission is ignored, which the probe file detects, and the test is skipped.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    try {
        SVGFile::write(path, "<svg>new</svg>");
        if (QFile(dir.filePath("probe")).open(QIODevice::WriteOnly))
            GTEST_SKIP() << "the folder stays writable (running as root)";
        ADD_FAILURE() << "no error";
    } catch (const MossleafError &error) {
        EXPECT_TRUE(error.message().startsWith("SVG로 저장하지 못했습니다: "));
    }
    // Write permission is given back before the check so the temporary folder can be removed
    // afterwards. The old file must still hold its original bytes.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("<svg>\xed\x95\x9c</svg>"));
}

} // namespace
} // namespace mossleaf
