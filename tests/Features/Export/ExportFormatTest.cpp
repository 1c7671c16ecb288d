/*
 * Checks the export option enumerations against fixed tables. For each format, theme, page size
 * and margin, the raw string must round-trip through its to/from-string pair, and the display
 * name, extension, content type and measure must match exactly. The list functions must return
 * values in table order, so each table also fixes the expected menu order. Parsing accepts only
 * exact raw values, and default ExportOptions and their equality are pinned down. Date formatting
 * is checked against the system locale, so it passes in any locale.
 */
#include "Features/Export/ExportFormat.h"
#include "Features/Export/DateFormatting.h"
#include "Features/Export/ExportMargins.h"
#include "Features/Export/ExportOptions.h"
#include "Features/Export/ExportPageSize.h"
#include "Features/Export/ExportTheme.h"
#include "QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Each row holds every mapping for one format. The loop builds the expected allExportFormats order
// from row order, so a new format needs a row at its place in the list.
TEST(ExportFormatTest, TableGivesEveryLookupInSheetOrder)
{
    struct Row
    {
        ExportFormat format;
        const char *raw;
        const char *name;
        const char *extension;
        const char *contentType;
    };
    const Row rows[] = {
        {ExportFormat::plainText, "plainText", "Plain Text", "txt", "text/plain"},
        {ExportFormat::markdown, "markdown", "Markdown", "md", "text/markdown"},
        {ExportFormat::html, "html", "HTML", "html", "text/html"},
        {ExportFormat::rtf, "rtf", "RTF", "rtf", "application/rtf"},
        {ExportFormat::rtfd, "rtfd", "RTFD", "rtfd", "application/x-rtfd"},
        {ExportFormat::pdf, "pdf", "PDF", "pdf", "application/pdf"},
        {ExportFormat::docx, "docx", "Word 문서 (DOCX)", "docx",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {ExportFormat::json, "json", "Mossleaf JSON", "json", "application/json"},
    };
    QList<ExportFormat> order;
    for (const Row &row : rows) {
        order.append(row.format);
        EXPECT_EQ(toString(row.format), QString::fromUtf8(row.raw));
        EXPECT_EQ(exportFormatFromString(QString::fromUtf8(row.raw)), row.format);
        EXPECT_EQ(displayName(row.format), QString::fromUtf8(row.name));
        EXPECT_EQ(fileExtension(row.format), QString::fromUtf8(row.extension));
        EXPECT_EQ(contentTypeIdentifier(row.format), QString::fromUtf8(row.contentType));
    }
    EXPECT_EQ(allExportFormats(), order);
    // failureName differs from displayName: for DOCX it gives the short "DOCX", not the longer
    // display name.
    EXPECT_EQ(failureName(ExportFormat::docx), "DOCX");
    EXPECT_EQ(failureName(ExportFormat::pdf), "PDF");
}

TEST(ExportFormatTest, OnlyExactRawValuesAreRead)
{
    // Spelling, case and surrounding whitespace all matter. A hyphenated form, a capitalised raw
    // value, a display name, the empty string and a leading space each give no format.
    for (const char *raw : {"plain-text", "Markdown", "PDF", "", " html"})
        EXPECT_FALSE(exportFormatFromString(QString::fromUtf8(raw))) << raw;
    // The other parsers also reject display names and capitalised forms. For example, "A4" is the
    // display name, while the raw value is "a4".
    EXPECT_FALSE(exportThemeFromString(u"Dark"));
    EXPECT_FALSE(exportPageSizeFromString(u"A4"));
    EXPECT_FALSE(exportMarginsFromString(u"Normal"));
}

TEST(ExportFormatTest, OptionEnumerationsGiveNamesAndMeasures)
{
    EXPECT_EQ(allExportThemes(), (QList<ExportTheme>{ExportTheme::light, ExportTheme::dark}));
    EXPECT_EQ(displayName(ExportTheme::light), "밝게");
    EXPECT_EQ(displayName(ExportTheme::dark), "어둡게");
    EXPECT_FALSE(isDark(ExportTheme::light));
    EXPECT_TRUE(isDark(ExportTheme::dark));

    struct Page
    {
        ExportPageSize size;
        const char *raw;
        const char *name;
        double width;
        double height;
    };
    // Sizes are in points at 72 per inch. A4 is 595 × 842, US Letter 612 × 792 (8.5 × 11 in) and
    // US Legal 612 × 1008 (8.5 × 14 in).
    const Page pages[] = {{ExportPageSize::a4, "a4", "A4", 595, 842},
                          {ExportPageSize::letter, "letter", "US Letter", 612, 792},
                          {ExportPageSize::legal, "legal", "US Legal", 612, 1008}};
    for (const Page &page : pages) {
        EXPECT_EQ(exportPageSizeFromString(QString::fromUtf8(page.raw)), page.size);
        EXPECT_EQ(displayName(page.size), QString::fromUtf8(page.name));
        EXPECT_EQ(pointSize(page.size), QSizeF(page.width, page.height));
    }

    struct Margin
    {
        ExportMargins margins;
        const char *raw;
        const char *name;
        double points;
    };
    // Margins are also in points, so the inches in each display name times 72 give the measure:
    // 0.5" → 36, 1" → 72, 1.5" → 108.
    const Margin margins[] = {{ExportMargins::narrow, "narrow", "좁게 (0.5\")", 36},
                              {ExportMargins::normal, "normal", "보통 (1\")", 72},
                              {ExportMargins::wide, "wide", "넓게 (1.5\")", 108}};
    QList<ExportMargins> order;
    for (const Margin &margin : margins) {
        order.append(margin.margins);
        EXPECT_EQ(exportMarginsFromString(QString::fromUtf8(margin.raw)), margin.margins);
        EXPECT_EQ(displayName(margin.margins), QString::fromUtf8(margin.name));
        EXPECT_EQ(points(margin.margins), margin.points);
    }
    EXPECT_EQ(allExportMargins(), order);
}

TEST(ExportFormatTest, DefaultOptionsAndEquality)
{
    const ExportOptions options;
    EXPECT_TRUE(options.includeTitle);
    EXPECT_FALSE(options.includeDates);
    EXPECT_FALSE(options.codeBlockLineNumbers);
    EXPECT_EQ(options.theme, ExportTheme::light);
    EXPECT_EQ(options.pageSize, ExportPageSize::a4);
    EXPECT_EQ(options.margins, ExportMargins::normal);
    EXPECT_FALSE(options.includeHeaderFooter);
    EXPECT_EQ(options.author, "");
    EXPECT_EQ(options.codeFont, "Menlo");
    EXPECT_TRUE(options.showTableBorders);

    // Options that differ only in a one-space author, or only in table borders, must compare
    // unequal.
    EXPECT_EQ(ExportOptions{}, ExportOptions{});
    EXPECT_NE(ExportOptions{}, ExportOptions{.author = QStringLiteral(" ")});
    EXPECT_NE(ExportOptions{}, ExportOptions{.showTableBorders = false});
}

TEST(ExportFormatTest, DatesShowTheLongDateWithoutWeekdayAndTheShortTime)
{
    // 5 March 2024 is a Tuesday, which Qt numbers as day 2, so that weekday name is the one that
    // must not appear.
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString text = DateFormatting::format(Date::fromDateTime(moment));
    const QLocale locale = QLocale::system();
    // The expected pieces come from the system locale, so the test holds under any locale. The
    // short form of 14:07:09 must appear, and the full year must show.
    EXPECT_TRUE(text.contains(locale.toString(moment.time(), QLocale::ShortFormat)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2024"))) << text.toStdString();
    EXPECT_FALSE(text.contains(locale.dayName(2, QLocale::LongFormat))) << text.toStdString();
    // No leading or trailing whitespace may surround the joined date and time.
    EXPECT_EQ(text, text.trimmed());
}

} // namespace
} // namespace mossleaf
