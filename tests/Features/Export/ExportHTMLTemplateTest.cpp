/*
 * Tests how ExportHTMLTemplate wraps a rendered body into a standalone page. The page holds a head
 * with title and stylesheet, an @page print rule built from page size and margins, fixed export
 * rules, an optional title heading, meta lines and footer, and the body in a ProseMirror div. One
 * test pins the exact page for default options. A case table then checks only the pieces each
 * option adds or removes. Title and author are HTML-escaped while body and stylesheet go in
 * verbatim, and the external tidy tool checks full pages for malformed markup.
 */
#include "Features/Export/ExportHTMLTemplate.h"
#include "ExternalTool.h"
#include "Features/Export/DateFormatting.h"
#include "QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Fixed CSS that the template appends after the @page rule. The exact-page test needs it byte for
// byte.
const QString exportRules = QStringLiteral(
    "body { padding: 28px 36px; }\n"
    ".ml-export-title { margin: 0 0 4px; }\n"
    ".ml-export-meta { color: var(--ml-text-secondary); font-size: 0.85em; margin: 2px 0; }\n"
    ".ml-export-footer { margin-top: 24px; padding-top: 8px; border-top: 1px solid "
    "var(--ml-border); color: var(--ml-text-secondary); font-size: 0.8em; text-align: center; }\n");

// The created and updated times differ, so the dates line must show both.
Note datedNote()
{
    Note note;
    note.createdAt = Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    note.updatedAt = Date::fromDateTime(QDateTime(QDate(2024, 4, 6), QTime(18, 30)));
    return note;
}

TEST(ExportHTMLTemplateTest, DefaultOptionsGiveTheExactPage)
{
    // Default options include the title, so it appears in <title> and as the h1. No dates appear
    // because includeDates defaults to false.
    const QString page =
        ExportHTMLTemplate::make(QStringLiteral("회의 메모"), QStringLiteral("<p>본문</p>"),
                                 datedNote(), {}, QStringLiteral(":root { --x: 1; }"));
    // Expected default page: lang "ko" and the light theme on both html and body. Next come the
    // stylesheet, "@page { size: A4; margin: 1.0in; }" and exportRules, then the heading, a blank
    // line and the body div, with no meta line or footer.
    EXPECT_EQ(page, "<!doctype html>\n<html lang=\"ko\" data-theme=\"light\">\n<head>\n<meta "
                    "charset=\"utf-8\" />\n<title>회의 메모</title>\n<style>\n:root { --x: 1; }\n"
                    "@page { size: A4; margin: 1.0in; }\n" +
                        exportRules +
                        "</style>\n</head>\n<body data-theme=\"light\">\n<h1 "
                        "class=\"ml-export-title\">회의 메모</h1>\n\n<div "
                        "class=\"ProseMirror\">\n<p>본문</p>\n</div>\n\n</body>\n</html>");
}

TEST(ExportHTMLTemplateTest, OptionsShapeHeadFooterAndPrintRule)
{
    const Note note = datedNote();
    // The dates line joins both formatted times with a separator, so the expected text follows the
    // formatter rather than a fixed string.
    const QString dates = QStringLiteral("생성: ") + DateFormatting::format(note.createdAt) +
                          QStringLiteral("  ·  수정: ") + DateFormatting::format(note.updatedAt);
    struct Case
    {
        const char *name;
        QString title;
        std::optional<Note> note;
        ExportOptions options;
        // Each present piece must appear somewhere and each absent piece nowhere. Order between
        // pieces isn't checked, so text that must be in sequence is written as one string, like
        // the meta line between </h1> and the body div.
        QStringList present;
        QStringList absent;
    };
    // An empty title falls back to "Mossleaf" in <title> and drops the h1. An escaped title turns
    // <, >, " and & into entities in both places, so no raw <script> survives.
    const Case cases[] = {
        {"empty title", QString(), note, {}, {"<title>Mossleaf</title>"}, {"<h1"}},
        {"escaped title",
         QStringLiteral("</title><script>\"&"),
         note,
         {},
         {"<title>&lt;/title&gt;&lt;script&gt;&quot;&amp;</title>",
          "<h1 class=\"ml-export-title\">&lt;/title&gt;&lt;script&gt;&quot;&amp;</h1>"},
         {"<script>"}},
        {"title left out",
         QStringLiteral("T"),
         note,
         {.includeTitle = false},
         {"<title>T</title>"},
         {"<h1"}},
        {"dates",
         QStringLiteral("T"),
         note,
         {.includeDates = true},
         {"</h1>\n<p class=\"ml-export-meta\">" + dates + "</p>\n\n<div"},
         {}},
        {"dates without a note",
         QStringLiteral("T"),
         std::nullopt,
         {.includeDates = true},
         {},
         {"ml-export-meta\">"}},
        {"author without dates",
         QStringLiteral("T"),
         note,
         {.author = QStringLiteral(" <나>")},
         {"<p class=\"ml-export-meta\">작성자:  &lt;나&gt;</p>\n"},
         {"생성:"}},
        {"dark theme",
         QStringLiteral("T"),
         note,
         {.theme = ExportTheme::dark},
         {"<html lang=\"ko\" data-theme=\"dark\">", "<body data-theme=\"dark\">"},
         {"light"}},
        {"footer",
         QStringLiteral("T"),
         note,
         {.includeHeaderFooter = true},
         {"\n</div>\n<footer class=\"ml-export-footer\">Mossleaf</footer>\n</body>\n</html>"},
         {}},
        {"letter, wide",
         QStringLiteral("T"),
         note,
         {.pageSize = ExportPageSize::letter, .margins = ExportMargins::wide},
         {"@page { size: letter; margin: 1.5in; }"},
         {}},
        {"legal, narrow",
         QStringLiteral("T"),
         note,
         {.pageSize = ExportPageSize::legal, .margins = ExportMargins::narrow},
         {"@page { size: legal; margin: 0.5in; }"},
         {}},
    };
    // Every case renders the same small body with an empty stylesheet, so any "light" in the dark
    // case could only come from the template. In the author case the author's leading space is
    // kept, giving two spaces after the label.
    for (const Case &c : cases) {
        const QString page =
            ExportHTMLTemplate::make(c.title, QStringLiteral("<p>x</p>"), c.note, c.options, {});
        for (const QString &piece : c.present)
            EXPECT_TRUE(page.contains(piece)) << c.name << ": " << piece.toStdString();
        for (const QString &piece : c.absent)
            EXPECT_FALSE(page.contains(piece)) << c.name << ": " << piece.toStdString();
    }
}

TEST(ExportHTMLTemplateTest, BodyAndStylesheetPassUnchanged)
{
    const QString body = QStringLiteral("<p>&amp; \"quoted\" <b>굵게</b></p>\n");
    const QString stylesheet = QStringLiteral("a::after { content: \"<&>\"; }");
    const QString page =
        ExportHTMLTemplate::make(QStringLiteral("T"), body, std::nullopt, {}, stylesheet);
    // Neither piece is escaped. The body's entity and quotes and the stylesheet's <&> appear
    // verbatim, the stylesheet just before the @page rule and the body on its own lines inside the
    // div.
    EXPECT_TRUE(page.contains("<style>\n" + stylesheet + "\n@page"));
    EXPECT_TRUE(page.contains("<div class=\"ProseMirror\">\n" + body + "\n</div>"));

    // readStylesheet gives an empty string when no directory is given or the directory has no
    // readable stylesheet. Otherwise it returns that directory's editor.css unchanged.
    EXPECT_EQ(ExportHTMLTemplate::readStylesheet(std::nullopt), QString());
    EXPECT_EQ(ExportHTMLTemplate::readStylesheet(QStringLiteral("/nonexistent")), QString());
    QFile css(QStringLiteral(MOSSLEAF_EDITOR_DIR "/editor.css"));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    EXPECT_EQ(ExportHTMLTemplate::readStylesheet(QStringLiteral(MOSSLEAF_EDITOR_DIR)),
              QString::fromUtf8(css.readAll()));
}

TEST(ExportHTMLTemplateTest, TidyFindsNoErrorInPages)
{
    const QString stylesheet =
        ExportHTMLTemplate::readStylesheet(QStringLiteral(MOSSLEAF_EDITOR_DIR));
    // Turns on every option that adds markup, plus an author with angle brackets. This way tidy
    // also sees the meta line, dark theme and footer.
    const ExportOptions everything{.includeDates = true,
                                   .theme = ExportTheme::dark,
                                   .includeHeaderFooter = true,
                                   .author = QStringLiteral("작성자 <a>")};
    for (const ExportOptions &options : {ExportOptions{}, everything}) {
        const QString page = ExportHTMLTemplate::make(
            QStringLiteral("</title><script>alert(1)</script>"),
            QStringLiteral("<div class=\"tiptap ProseMirror\"><p>본문 <strong>굵게</strong></p>"
                           "<ul><li><p>항목</p></li></ul></div>"),
            datedNote(), options, stylesheet);
        // -q drops tidy's summary, -e reports only problems, and -utf8 reads the bytes as UTF-8.
        // Tidy exits 1 on warnings and 2 on errors, so warnings pass here but errors don't.
        const ToolResult tidy = runTool(
            QStringLiteral("tidy"),
            {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-utf8")}, page.toUtf8());
        EXPECT_GE(tidy.exitCode, 0);
        EXPECT_LT(tidy.exitCode, 2) << tidy.errors.toStdString();
        EXPECT_FALSE(tidy.errors.contains("Error:")) << tidy.errors.toStdString();
    }
}

} // namespace
} // namespace mossleaf
