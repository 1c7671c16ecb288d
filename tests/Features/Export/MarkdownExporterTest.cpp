/*
 * Checks the Markdown and plain-text exporters against exact expected text, one table of cases per
 * rule. Block cases go through the `markdown` helper with no title and no note, and inline cases
 * go through `renderInline` on single nodes. One test feeds the output to pandoc's GFM reader to
 * show that code, links and tables read back as intended. The plain-text cases check how long the
 * underline under a title is.
 */
#include "Features/Export/MarkdownExporter.h"
#include "DocumentBuilders.h"
#include "ExternalTool.h"
#include "Features/Export/DateFormatting.h"
#include "Features/Export/PlainTextExporter.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace mossleaf {
namespace {

QString markdown(const QList<EditorNode> &blocks,
                 const ExportOptions &options = {.includeTitle = false})
{
    // With no title and no note, the output holds only the body.
    return MarkdownExporter::exportNote(QString(), EditorDocument(blocks), std::nullopt, options);
}

EditorNode item(const QList<EditorNode> &children)
{
    return block("listItem", children);
}

TEST(MarkdownExporterTest, BlocksFollowTheirRules)
{
    struct Case
    {
        const char *name;
        QList<EditorNode> blocks;
        QString expected;
        ExportOptions options = {.includeTitle = false};
    };
    // Runs of blank paragraphs shrink to one blank line. A numeric heading level above 6 is
    // clamped to six hashes, while a string, 1e300 or NaN gives one hash. Nested items are
    // indented by their marker's width: three spaces under "1. " and two under a task item. Only a
    // boolean `checked` ticks a task. A code fence is one backtick longer than the longest run
    // inside: a run of four gives a fence of five. Line numbers are padded to the widest one: 12
    // lines give " 1|" to "12|". A table cell escapes `|` and joins its paragraphs and breaks with
    // spaces.
    const Case cases[] = {
        {"paragraphs collapse blank runs",
         {paragraph("a"), paragraph(""), paragraph(""), paragraph(""), paragraph("b")},
         "a\n\nb\n"},
        {"headings",
         {block("heading", {textRun("h")}, {{"level", 3}}),
          block("heading", {textRun("h")}, {{"level", "3"}}),
          block("heading", {textRun("h")}, {{"level", 9}}),
          block("heading", {textRun("h")}, {{"level", 1e300}}),
          block("heading", {textRun("h")}, {{"level", std::numeric_limits<double>::quiet_NaN()}})},
         "### h\n\n# h\n\n###### h\n\n# h\n\n# h\n"},
        {"list then paragraph",
         {block("bulletList", {item({paragraph("a")})}), paragraph("b")},
         "- a\nb\n"},
        {"nested lists",
         {block("orderedList",
                {item({paragraph("a"), block("bulletList", {item({paragraph("b")})})})})},
         "1. a\n   - b"},
        {"empty items", {block("bulletList", {item({}), item({paragraph("")})})}, "-\n- "},
        {"task items",
         {block("taskList",
                {block("taskItem", {paragraph("a"), block("bulletList", {item({paragraph("b")})})},
                       {{"checked", true}}),
                 block("taskItem", {paragraph("c")}, {{"checked", "true"}})})},
         "- [x] a\n  - b\n- [ ] c"},
        {"quote", {block("blockquote", {paragraph("q")})}, "> q\n>\n"},
        {"code with a fence inside",
         {block("codeBlock", {textRun("a\n```\n  ````x")}, {{"language", "js"}})},
         "`````js\na\n```\n  ````x\n`````\n"},
        {"numbered code",
         {block("codeBlock", {textRun(QString("l\n").repeated(11) + "l")})},
         "```\n 1| l\n 2| l\n 3| l\n 4| l\n 5| l\n 6| l\n 7| l\n 8| l\n 9| l\n10| l\n11| l\n12| "
         "l\n```\n",
         {.includeTitle = false, .codeBlockLineNumbers = true}},
        {"table",
         {block("table",
                {block("tableRow", {block("tableHeader", {paragraph("a|b")}),
                                    block("tableCell", {paragraph("c"), paragraph("d")})}),
                 block("tableRow",
                       {block("tableCell", {block("paragraph", {textRun("x"), block("hardBreak"),
                                                                textRun("y\nz")})})})})},
         "| a\\|b | c d |\n| --- | --- |\n| x y z |\n"},
        {"details without summary",
         {block("details", {block("detailsContent", {paragraph("x")})})},
         "<details>\n<summary></summary>\n\nx\n\n</details>\n"},
        {"image and attachment",
         {block("image"), block("fileAttachment")},
         "![]()\n\n📎 첨부파일\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(markdown(c.blocks, c.options), c.expected) << c.name;
}

TEST(MarkdownExporterTest, InlineMarksNestInAFixedOrder)
{
    struct Case
    {
        EditorNode node;
        QString expected;
    };
    // Marks nest as link outside strike outside bold outside italic, whatever order they are given
    // in. Code drops the other marks, and its fence grows past any backtick inside, padded with
    // spaces when the text starts with one. A non-string href drops the link. Underline and
    // highlight add nothing, and the text is not escaped.
    const Case cases[] = {
        {textRun("t", {mark("italic"), mark("bold")}), "***t***"},
        {textRun("t", {mark("bold"), mark("strike"), mark("link", {{"href", "u"}})}),
         "[~~**t**~~](u)"},
        {textRun("t", {mark("bold"), mark("code")}), "`t`"},
        {textRun("a`b", {mark("code")}), "``a`b``"},
        {textRun("`x", {mark("code")}), "`` `x ``"},
        {textRun("t", {mark("link", {{"href", 3}})}), "t"},
        {textRun("*_t_*", {mark("underline"), mark("highlight")}), "*_t_*"},
        {block("hardBreak"), "  \n"},
        {block("image"), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarkdownExporter::renderInline(c.node), c.expected);
}

TEST(MarkdownExporterTest, TitleAndDatesHeadTheText)
{
    Note note;
    // Dates are formatted the same way the exporter does, so the expected text does not depend on
    // the clock.
    const QString dates = "_생성: " + DateFormatting::format(note.createdAt) +
                          " · 수정: " + DateFormatting::format(note.updatedAt) + "_";
    // Default options include the title but not the dates.
    EXPECT_EQ(MarkdownExporter::exportNote(QStringLiteral("제목"), EditorDocument(), note, {}),
              "# 제목\n");
    // An empty title with an empty body gives empty text, not a bare "#".
    EXPECT_EQ(MarkdownExporter::exportNote(QString(), EditorDocument(), note, {}), "");
    // A blank title still makes a heading, and the dates sit in an italic line between it and the
    // body.
    EXPECT_EQ(MarkdownExporter::exportNote(QStringLiteral(" "), EditorDocument({paragraph("b")}),
                                           note, {.includeDates = true}),
              "#  \n\n" + dates + "\n\nb\n");
    // With no note there are no dates to show, so `includeDates` adds nothing.
    EXPECT_EQ(MarkdownExporter::exportNote(QStringLiteral("t"), EditorDocument(), std::nullopt,
                                           {.includeDates = true}),
              "# t\n");
}

TEST(MarkdownExporterTest, PandocReadsCodeTablesAndLinksBack)
{
    const QString text = markdown({
        block("codeBlock", {textRun("```\nstill code")}),
        paragraph(QString()),
        block("paragraph", {textRun("a`b", {mark("code")}), textRun(" "),
                            textRun("링크", {mark("link", {{"href", "https://example.com"}})})}),
        block("table",
              {block("tableRow", {block("tableCell", {paragraph("h")})}),
               block("tableRow",
                     {block("tableCell", {block("paragraph", {textRun("x"), block("hardBreak"),
                                                              textRun("y")})})})}),
    });
    // `runTool` gives exit code -1 when pandoc cannot start or does not finish, so the assertion
    // below also fails when pandoc is not installed.
    const ToolResult pandoc = runTool(QStringLiteral("pandoc"),
                                      {QStringLiteral("-f"), QStringLiteral("gfm"),
                                       QStringLiteral("-t"), QStringLiteral("native")},
                                      text.toUtf8());
    ASSERT_EQ(pandoc.exitCode, 0) << pandoc.errors.toStdString();
    const QString native = QString::fromUtf8(pandoc.output);
    // The fenced code keeps its inner backticks as text, so a fence inside a code block does not
    // end it early.
    EXPECT_TRUE(
        native.contains(QStringLiteral("CodeBlock ( \"\" , [] , [] ) \"```\\nstill code\"")))
        << native.toStdString();
    EXPECT_TRUE(native.contains(QStringLiteral("Code ( \"\" , [] , [] ) \"a`b\"")))
        << native.toStdString();
    EXPECT_TRUE(native.contains(QStringLiteral("\"https://example.com\""))) << native.toStdString();
    EXPECT_TRUE(native.contains(QStringLiteral("Table"))) << native.toStdString();
}

TEST(PlainTextExporterTest, TitleUnderlineCountsWhatTheUserSees)
{
    Note note;
    struct Case
    {
        QString title;
        ExportOptions options;
        std::optional<Note> note;
        QString expected;
    };
    const QString family = QStringLiteral("👨‍👩‍👧");
    const QString combined = QStringLiteral("e\u0301");
    // The underline counts what the user sees: the family emoji and "e" with a combining accent
    // count as one each, which gives "==". Three Korean syllables give three, and 100 characters
    // are capped at 60. With no title the dates come first, without an underline.
    const Case cases[] = {
        {QStringLiteral("한글임"), {}, std::nullopt, "한글임\n===\n\n본문"},
        {family + combined, {}, std::nullopt, family + combined + "\n==\n\n본문"},
        {QString(100, QLatin1Char('x')),
         {},
         std::nullopt,
         QString(100, QLatin1Char('x')) + "\n" + QString(60, QLatin1Char('=')) + "\n\n본문"},
        {QString(),
         {.includeDates = true},
         note,
         "생성: " + DateFormatting::format(note.createdAt) +
             "\n수정: " + DateFormatting::format(note.updatedAt) + "\n\n본문"},
        {QStringLiteral("t"), {.includeTitle = false, .includeDates = true}, std::nullopt, "본문"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlainTextExporter::exportNote(c.title, QStringLiteral("본문"), c.note, c.options),
                  c.expected);
    // An empty body still keeps the blank line after the underline.
    EXPECT_EQ(PlainTextExporter::exportNote(QStringLiteral("abcd"), QString(), std::nullopt, {}),
              "abcd\n====\n\n");
    // Without a title the body is returned unchanged, CRLF included.
    EXPECT_EQ(PlainTextExporter::exportNote(QString(), QStringLiteral("a\r\nb"), std::nullopt, {}),
              "a\r\nb");
}

} // namespace
} // namespace mossleaf
