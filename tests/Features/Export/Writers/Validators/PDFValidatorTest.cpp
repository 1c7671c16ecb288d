/*
 * Renders HTML to PDF through PDFExporter and inspects the files with pdfinfo, pdftotext, pdffonts
 * and pdfimages, run through runWriterTool. The exportPDF helper waits on the exporter's future
 * and returns either the bytes or the message of the error it failed with, and write saves each
 * PDF under a new numbered name for the tools to read. Tests check page size and margin placement,
 * searchable Korean text with embedded fonts, a page over 3 MB, an empty page, the time-limit
 * error, and that relative image references resolve only inside the resources folder.
 */
#include "Features/Editor/WebView/WebEditorResources.h"
#include "Features/Export/PDFExportError.h"
#include "Features/Export/Views/ExportPageSchemeHandler.h"
#include "Features/Export/Views/PDFExporter.h"

#include "WriterTool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

namespace mossleaf {
namespace {

// The scheme must be known before the test main makes the QApplication.
const bool schemeRegistered = [] {
    // The value is never read; the lambda runs once during static initialisation.
    ExportPageSchemeHandler::registerScheme();
    return true;
}();

QString page(const QString &body)
{
    // The body margin is zeroed so the text's offset on the page comes only from the margin passed
    // to the exporter, and a Korean-capable font is requested for the Hangul text.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                          "body{margin:0;font-family:'Noto Sans CJK KR',sans-serif}</style>"
                          "</head><body>%1</body></html>")
        .arg(body);
}

class PDFValidatorTest : public testing::Test
{
protected:
    // The PDF, or the message of the error the export failed with.
    std::variant<QByteArray, QString>
    exportPDF(const QString &html, QSizeF size, double margin,
              std::chrono::milliseconds limit = PDFExporter::defaultTimeLimit,
              std::optional<QString> resources = WebEditorResources::directoryPath())
    {
        // resources defaults to the editor's resource folder; limit bounds how long loading may
        // take before the export fails.
        PDFExporter exporter(resources, limit);
        QFuture<QByteArray> future = exporter.exportPDF(html, size, margin);
        // Waits up to five minutes, then reports a timeout message instead of blocking forever.
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 300000))
            return QStringLiteral("timed out");
        try {
            // result() rethrows an error the export stored in the future; it is caught and turned
            // into its message.
            return future.result();
        } catch (const MossleafError &error) {
            return error.message();
        }
    }

    QString write(const QByteArray &pdf)
    {
        // ++m_count gives out1.pdf, out2.pdf and so on, so several PDFs in one test never
        // overwrite each other.
        const QString path = m_folder.filePath(QStringLiteral("out%1.pdf").arg(++m_count));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(pdf);
        return path;
    }

    QTemporaryDir m_folder;
    int m_count = 0;
};

TEST_F(PDFValidatorTest, PagesHaveTheChosenSizeAndTheTextSitsInsideTheMargin)
{
    const struct
    {
        QSizeF size;
        double margin;
    } cases[] = {{{595, 842}, 72}, {{612, 792}, 36}, {{612, 1008}, 108}};
    for (const auto &c : cases) {
        const auto result =
            exportPDF(page(QStringLiteral("<p>마진확인 first</p>")), c.size, c.margin);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(result))
            << std::get<QString>(result).toStdString();
        const QString path = write(std::get<QByteArray>(result));

        // value_or("") turns a missing or failing tool into a failed match instead of a crash.
        const QString info = QString::fromUtf8(runWriterTool("pdfinfo", {path}).value_or(""));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                .match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        EXPECT_NEAR(size.captured(1).toDouble(), c.size.width(), 0.1);
        EXPECT_NEAR(size.captured(2).toDouble(), c.size.height(), 0.1);

        const QString bbox = QString::fromUtf8(
            runWriterTool("pdftotext", {QStringLiteral("-bbox"), path, QStringLiteral("-")})
                .value_or(""));
        const QRegularExpressionMatch word =
            QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""))
                .match(bbox);
        ASSERT_TRUE(word.hasMatch()) << bbox.toStdString();
        // The first word's left edge must sit within 3 pt of the margin, and its top must fall
        // between the margin and 30 pt below it.
        EXPECT_NEAR(word.captured(1).toDouble(), c.margin, 3.0);
        EXPECT_GE(word.captured(2).toDouble(), c.margin - 0.5);
        EXPECT_LT(word.captured(2).toDouble(), c.margin + 30);
    }
}

TEST_F(PDFValidatorTest, KoreanTextIsSearchableAndEveryFontEmbedded)
{
    const auto result =
        exportPDF(page(QStringLiteral(
                      "<h1>회의록</h1><p>다음 주 월요일에 출시합니다.</p><pre>code 코드</pre>")),
                  {595, 842}, 72);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(result));
    const QString path = write(std::get<QByteArray>(result));

    const QString text =
        QString::fromUtf8(runWriterTool("pdftotext", {path, QStringLiteral("-")}).value_or(""));
    EXPECT_TRUE(text.contains(QStringLiteral("회의록"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("다음 주 월요일에 출시합니다.")));

    const QStringList fonts = QString::fromUtf8(runWriterTool("pdffonts", {path}).value_or(""))
                                  .split('\n', Qt::SkipEmptyParts);
    // More than two lines means at least one font row follows the two header lines.
    ASSERT_GT(fonts.size(), 2) << "no fonts listed";
    // After the two header lines each row names a font; its "emb" column must say yes.
    for (qsizetype row = 2; row < fonts.size(); ++row) {
        const QStringList columns = fonts[row].split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5);
        // Indexed from the end because earlier columns, such as the type, can contain spaces; the
        // fifth column from the end is emb.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << fonts[row].toStdString();
    }
}

TEST_F(PDFValidatorTest, PageOverTwoMegabytesPrints)
{
    // Noise does not compress, so the embedded picture alone makes the page over 3 MB.
    QImage noise(1100, 800, QImage::Format_RGB32);
    // A fixed seed and a linear congruential step give the same noise, and so the same PNG size,
    // on every run.
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    const QString html =
        page(QStringLiteral(
                 "<p>큰 페이지</p><img style=\"width:200px\" src=\"data:image/png;base64,%1\">"
                 "<p>끝문단</p>")
                 .arg(QString::fromLatin1(png.toBase64())));
    // Base64 of the PNG makes the HTML itself exceed 3 MB before it reaches the exporter.
    ASSERT_GT(html.toUtf8().size(), 3 * 1024 * 1024);
    // A generous limit: under a fully loaded machine the engine may be slow.
    const auto result = exportPDF(html, {595, 842}, 36, std::chrono::minutes(4));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(result))
        << std::get<QString>(result).toStdString();
    const QString path = write(std::get<QByteArray>(result));
    const QString text = QString::fromUtf8(
        runWriterTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).value_or(""));
    // The last paragraph, after the large picture, must still be in the text.
    EXPECT_TRUE(text.contains(QStringLiteral("끝문단"))) << text.toStdString();
}

TEST_F(PDFValidatorTest, EmptyPageGivesAPDFWithoutText)
{
    const auto result = exportPDF(QString(), {595, 842}, 72);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(result));
    const QString path = write(std::get<QByteArray>(result));
    // value_or("x") makes a failed tool run fail the check instead of passing as empty text.
    EXPECT_TRUE(
        runWriterTool("pdftotext", {path, QStringLiteral("-")}).value_or("x").trimmed().isEmpty());
}

TEST_F(PDFValidatorTest, StalledLoadFailsWithTheRenderingMessage)
{
    // A 1 ms limit ends the load before the page can render, forcing the time-limit error.
    const auto result = exportPDF(page(QStringLiteral("<p>늦음</p>")), {595, 842}, 72,
                                  std::chrono::milliseconds(1));
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_EQ(std::get<QString>(result), PDFExportError().message());
    EXPECT_EQ(std::get<QString>(result),
              QStringLiteral("PDF를 만들기 위한 페이지를 렌더링하지 못했습니다."));
}

TEST_F(PDFValidatorTest, RelativeReferencesReachTheResourcesFolderOnly)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString resources = m_folder.filePath(QStringLiteral("resources"));
    QDir().mkpath(resources);
    ASSERT_TRUE(image.save(resources + QStringLiteral("/inside.png")));
    const QString outside = m_folder.filePath(QStringLiteral("outside.png"));
    ASSERT_TRUE(image.save(outside));

    // Only inside.png lies in the resources folder; ../outside.png, its %2e%2e form and the
    // absolute file URL all point outside it.
    const auto result =
        exportPDF(page(QStringLiteral("<img src=\"inside.png\"><img src=\"../outside.png\">"
                                      "<img src=\"%2e%2e/outside.png\"><img src=\"file://%1\">")
                           .arg(outside)),
                  {595, 842}, 36, PDFExporter::defaultTimeLimit, resources);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(result));
    const QString path = write(std::get<QByteArray>(result));
    const QStringList images = QString::fromUtf8(runWriterTool(QStringLiteral("pdfimages"),
                                                               {QStringLiteral("-list"), path})
                                                     .value_or(""))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Blocked images show as small broken-image icons; only one 40 × 40 picture may be drawn.
    const qsizetype pictures = std::count_if(images.begin(), images.end(), [](const QString &line) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // In pdfimages -list rows, columns 3 and 4 hold the width and height.
        return columns.size() > 4 && columns[3] == QStringLiteral("40") &&
               columns[4] == QStringLiteral("40");
    });
    EXPECT_EQ(pictures, 1) << images.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace mossleaf
