/*
 * Checks RTFExporter's two outputs: rtfData, which turns editor HTML into a 7-bit RTF document,
 * and rtfdPackage, whose files are that same document as TXT.rtf plus each embedded image as
 * imageN.png. Tests cover an empty page, escaping of RTF specials and non-ASCII text, the error
 * for a lone surrogate, which image sources get embedded, and formatting kept as control words.
 */
#include "Features/Export/RTFExporter.h"

#include "Storage/AppError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Solid red PNG of the given size, encoded in memory.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// An img tag whose source is that PNG as a base64 data URL.
QString dataImage(int width, int height)
{
    return QStringLiteral("<img src=\"data:image/png;base64,%1\">")
        .arg(QString::fromLatin1(pngBytes(width, height).toBase64()));
}

bool isSevenBit(const QByteArray &bytes)
{
    // True when every byte is below 0x80, which the escaping tests require of every output.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

TEST(RTFExporterTest, EmptyPageIsAValidDocumentWithoutText)
{
    const QByteArray rtf = RTFExporter::rtfData(QString());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Equal counts of opening and closing braces; the order of nesting is not checked.
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
}

TEST(RTFExporterTest, EscapesSpecialsAndWritesUnicodeAsSignedUnits)
{
    struct Case
    {
        QString html;
        QByteArray expected;
    };
    const Case cases[] = {
        {QStringLiteral("<p>a{b}c\\d</p>"), "a\\{b\\}c\\\\d"},
        // 한 is U+D55C, above 0x7FFF, so it is written as a negative number.
        {QStringLiteral("<p>한</p>"), "\\u-10916?"},
        {QStringLiteral("<p>é</p>"), "\\u233?"},
        // U+1F600 as its surrogate pair D83D DE00.
        {QStringLiteral("<p>\U0001F600</p>"), "\\u-10179?\\u-8704?"},
        {QStringLiteral("<p>a<br>b</p>"), "a\\line b"},
    };
    for (const Case &c : cases) {
        const QByteArray rtf = RTFExporter::rtfData(c.html);
        EXPECT_TRUE(isSevenBit(rtf)) << c.html.toStdString();
        EXPECT_TRUE(rtf.contains(c.expected)) << c.html.toStdString() << "\n" << rtf.constData();
    }
}

TEST(RTFExporterTest, LoneSurrogateFailsAsRTFExport)
{
    // 0xD800 with no low surrogate after it cannot be encoded as a pair.
    const QString html = QStringLiteral("<p>a") + QChar(0xD800) + QStringLiteral("b</p>");
    try {
        RTFExporter::rtfData(html);
        // Reached only if rtfData returns instead of throwing.
        FAIL() << "no error";
    } catch (const AppError &error) {
        EXPECT_EQ(error, AppError::exportFailed(QStringLiteral("RTF")));
        EXPECT_EQ(
            error.message(),
            QStringLiteral("RTF 형식으로 내보내지 못했습니다. 원본 노트는 변경되지 않았습니다."));
    }
    EXPECT_THROW(RTFExporter::rtfdPackage(html), AppError);
}

TEST(RTFExporterTest, EmbedsOnlyDataImages)
{
    QTemporaryDir folder;
    const QString filePath = folder.filePath(QStringLiteral("secret.png"));
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(7, 7));
    file.close();
    // Images by absolute path, file URL, relative name and HTTP address must all be skipped; only
    // the 5 × 3 data image may end up embedded.
    const QString html =
        QStringLiteral("<p>x<img src=\"%1\"><img src=\"file://%1\">"
                       "<img src=\"secret.png\"><img src=\"http://127.0.0.1:9/a.png\">"
                       "<img src=\"data:image/png;base64,AAAA\">%2y</p>")
            .arg(filePath, dataImage(5, 3));
    // The file is found relative to the working folder too, if it were ever read.
    const QString previous = QDir::currentPath();
    // Set so that secret.png would resolve if it were read; restored only after both calls.
    QDir::setCurrent(folder.path());
    const QByteArray rtf = RTFExporter::rtfData(html);
    const ExportPackage package = RTFExporter::rtfdPackage(html);
    QDir::setCurrent(previous);

    EXPECT_EQ(rtf.count("\\pict"), 1);
    EXPECT_TRUE(rtf.contains("\\picw5\\pich3")) << rtf.constData();
    // Goal sizes are in twips at 15 per pixel: 5 × 15 = 75 and 3 × 15 = 45.
    EXPECT_TRUE(rtf.contains("\\picwgoal75\\pichgoal45"));
    // TXT.rtf and one image, named image1.png.
    ASSERT_EQ(package.files.size(), 2);
    EXPECT_EQ(QImage::fromData(package.files.value(QStringLiteral("image1.png"))).size(),
              QSize(5, 3));
}

TEST(RTFExporterTest, PackageTextIsTheRTFDocument)
{
    const QString html = QStringLiteral("<h1>제목</h1><p><b>굵게</b> {괄호}</p>") + dataImage(2, 2);
    const ExportPackage package = RTFExporter::rtfdPackage(html);
    // Both calls on the same HTML must give identical RTF bytes.
    EXPECT_EQ(package.files.value(QStringLiteral("TXT.rtf")), RTFExporter::rtfData(html));
    EXPECT_TRUE(package.files.contains(QStringLiteral("image1.png")));
}

TEST(RTFExporterTest, KeepsFormattingAsControlWords)
{
    const QByteArray rtf = RTFExporter::rtfData(QStringLiteral(
        "<p><b>b</b><i>i</i><u>u</u><s>s</s><span style=\"color:#ff0000\">r</span></p>"
        "<ul><li>one</li></ul><ol><li>first</li></ol>"
        "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr></table>"));
    for (const char *word : {"\\b ", "\\i ", "\\ul ", "\\strike ", "\\red255\\green0\\blue0",
                             "\\pnlvlblt", "\\pndec", "\\trowd", "\\cellx9000", "\\row"})
        EXPECT_TRUE(rtf.contains(word)) << word << "\n" << rtf.constData();
    // Two table rows and four cells, each cell ending in \cell followed by a line break.
    EXPECT_EQ(rtf.count("\\row"), 2);
    EXPECT_EQ(rtf.count("\\cell\n"), 4);
}

} // namespace
} // namespace mossleaf
