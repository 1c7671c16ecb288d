/*
 * Checks the WordprocessingML fragments that DocxBodyBuilder writes for single editor blocks,
 * comparing whole strings built by small helpers. Most cases render through a fresh builder, so
 * numbering instances and relationship ids start over each time. The link and list tests keep one
 * builder across several renderBlock calls to see those counters carry on, and to read the
 * relationships and numbering entries it gathered. Escaping, heading levels, run properties, task
 * marks, code blocks, table widths and deep nesting each get their own set of cases.
 */
#include "Features/Export/DocxBodyBuilder.h"
#include "DocumentBuilders.h"
#include "ExternalTool.h"
#include "Features/Export/XML.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mossleaf {
namespace {

// Text is spliced in unescaped, so callers pass the escaped form they expect. xml:space="preserve"
// keeps leading and trailing spaces in the run.
QString run(const QString &text)
{
    return QStringLiteral("<w:r><w:t xml:space=\"preserve\">") + text +
           QStringLiteral("</w:t></w:r>");
}

QString para(const QString &runs)
{
    return QStringLiteral("<w:p>") + runs + QStringLiteral("</w:p>");
}

// ilvl is the nesting depth counted from 0, and numId is the numbering instance the paragraph
// belongs to.
QString numbered(int level, int numId, const QString &runs)
{
    return QStringLiteral("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"%1\"/><w:numId w:val=\"%2\"/>"
                          "</w:numPr></w:pPr>")
               .arg(level)
               .arg(numId) +
           runs + QStringLiteral("</w:p>");
}

// A new builder per call means numIds here always begin at 1, which is why a list inside a quote
// expects numId 1.
QString render(const EditorNode &node, const ExportOptions &options = {})
{
    DocxBodyBuilder builder(options);
    return builder.renderBlock(node);
}

// options defaults to a value-initialised ExportOptions, so most cases need not name it.
struct BlockCase
{
    const char *name;
    EditorNode node;
    QString expected;
    ExportOptions options = {};
};

void expectBlocks(const std::vector<BlockCase> &cases)
{
    for (const BlockCase &c : cases)
        EXPECT_EQ(render(c.node, c.options), c.expected) << c.name;
}

// The five markup characters become entities, and an existing entity is escaped again. Tab, line
// feed and carriage return stay. C0 controls, U+FFFE, U+FFFF and unpaired surrogates are dropped,
// while a proper surrogate pair such as the emoji survives.
TEST(DocxBodyBuilderTest, EscapingReplacesMarkupAndDropsWhatXmlForbids)
{
    EXPECT_EQ(XML::escape(QStringLiteral("<a & \"b\" 'c'>")),
              "&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;");
    EXPECT_EQ(XML::escape(QStringLiteral("&amp;")), "&amp;amp;");
    EXPECT_EQ(XML::escape(QStringLiteral("a\tb\nc\rd")), "a\tb\nc\rd");
    QString forbidden = QStringLiteral("a");
    forbidden += QChar(0x01);
    forbidden += QChar(0x1F);
    forbidden += QChar(0xFFFE);
    forbidden += QChar(0xFFFF);
    // U+D800 is followed by 'b' rather than a low surrogate, and U+DC00 has no high surrogate
    // before it, so both are unpaired.
    forbidden += QChar(0xD800);
    forbidden += QStringLiteral("b");
    forbidden += QChar(0xDC00);
    forbidden += QStringLiteral("c😀");
    EXPECT_EQ(XML::escape(forbidden), QStringLiteral("abc😀"));
    EXPECT_EQ(XML::escape(QStringLiteral("한글 plain")), "한글 plain");
}

// An empty paragraph has no run. An image alt that is not a string is treated as missing, while an
// empty string is kept. An unknown node with text is written without its marks, and an unknown
// container just renders its children. A details summary shares the arrow's paragraph. Nested
// quotes apply the Quote style once, a heading inside a quote keeps its heading style, and a list
// inside a quote gets both Quote and numbering.
TEST(DocxBodyBuilderTest, BlocksBecomeParagraphs)
{
    const QString quote = QStringLiteral("<w:pPr><w:pStyle w:val=\"Quote\"/></w:pPr>");
    expectBlocks({
        {"empty paragraph", paragraph(QString()), "<w:p></w:p>"},
        {"text", paragraph(QStringLiteral("본문")), para(run("본문"))},
        {"escaped markup", paragraph(QStringLiteral("<w:p> & <w:pPr>")),
         para(run("&lt;w:p&gt; &amp; &lt;w:pPr&gt;"))},
        {"heading 3", block("heading", {textRun("H")}, {{"level", 3}}),
         "<w:p><w:pPr><w:pStyle w:val=\"Heading3\"/></w:pPr>" + run("H") + "</w:p>"},
        {"horizontal rule", block("horizontalRule"),
         "<w:p><w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" "
         "w:color=\"999999\"/></w:pBdr></w:pPr></w:p>"},
        {"image without alt", block("image"), para(run("[이미지: 이미지]"))},
        {"image with empty alt", block("image", {}, {{"alt", ""}}), para(run("[이미지: ]"))},
        {"image with number alt", block("image", {}, {{"alt", 3}}), para(run("[이미지: 이미지]"))},
        {"attachment", block("fileAttachment", {}, {{"fileName", "a&b.pdf"}}),
         para(run("📎 a&amp;b.pdf"))},
        {"attachment without name", block("fileAttachment"), para(run("📎 첨부파일"))},
        {"unknown with text",
         EditorNode(QStringLiteral("mystery"), std::nullopt, std::nullopt, QStringLiteral("t"),
                    QList<EditorMark>{mark("bold")}),
         para(run("t"))},
        {"unknown container", block("mystery", {paragraph("a"), paragraph("b")}),
         para(run("a")) + para(run("b"))},
        {"details without summary",
         block("details", {block("detailsContent", {paragraph("body")})}),
         para(run("▸ ")) + para(run("body"))},
        {"details",
         block("details", {block("detailsSummary", {textRun("요약")}),
                           block("detailsContent", {paragraph("body")})}),
         para(run("▸ ") + run("요약")) + para(run("body"))},
        {"quote", block("blockquote", {paragraph("q")}), "<w:p>" + quote + run("q") + "</w:p>"},
        {"quote in quote", block("blockquote", {block("blockquote", {paragraph("q")})}),
         "<w:p>" + quote + run("q") + "</w:p>"},
        {"heading in quote keeps its style",
         block("blockquote", {block("heading", {textRun("H")}, {{"level", 2}})}),
         "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr>" + run("H") + "</w:p>"},
        {"list in quote",
         block("blockquote", {block("bulletList", {block("listItem", {paragraph("i")})})}),
         "<w:p><w:pPr><w:pStyle w:val=\"Quote\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
         "w:val=\"1\"/></w:numPr></w:pPr>" +
             run("i") + "</w:p>"},
        {"quoted text that looks like markup",
         block("blockquote", {paragraph(QStringLiteral("<w:p><w:pPr>"))}),
         "<w:p>" + quote + run("&lt;w:p&gt;&lt;w:pPr&gt;") + "</w:p>"},
    });
}

// Numeric levels are truncated and clamped to 1 through 6: 2.7 gives 2, 0 and -0.5 give 1, and 9
// gives 6. Strings, booleans, infinities, NaN and magnitudes above 2^53 are treated as no level.
// So 2^53 itself clamps to 6, while 2^54 and 1e300 fall back to 1.
TEST(DocxBodyBuilderTest, HeadingLevelsAreClampedAndOddValuesAreAbsent)
{
    struct Level
    {
        JSONValue value;
        int expected;
    };
    const Level levels[] = {
        {0, 1},
        {9, 6},
        {2.7, 2},
        {-0.5, 1},
        {JSONValue(QStringLiteral("2")), 1},
        {1e300, 1},
        {-1e300, 1},
        {std::numeric_limits<double>::infinity(), 1},
        {std::nan(""), 1},
        {18014398509481984.0, 1},
        {9007199254740992.0, 6},
        {JSONValue(true), 1},
    };
    for (const Level &level : levels) {
        EXPECT_EQ(render(block("heading", {}, {{"level", level.value}})),
                  QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Heading%1\"/></w:pPr></w:p>")
                      .arg(level.expected));
    }
    // With no level attribute at all, the style is Heading1.
    EXPECT_EQ(render(block("heading")), "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr></w:p>");
}

TEST(DocxBodyBuilderTest, InlineMarksBecomeRunProperties)
{
    // The code font holds a quote and an ampersand, showing that the font name is escaped inside
    // the attribute.
    const auto styled = [](const QList<EditorMark> &marks) {
        return render(block("paragraph", {textRun("x", marks)}),
                      ExportOptions{.codeFont = QStringLiteral("Mono\"&")});
    };
    const auto withProperties = [](const QString &properties) {
        return para("<w:r><w:rPr>" + properties + "</w:rPr>" +
                    "<w:t xml:space=\"preserve\">x</w:t></w:r>");
    };
    const auto colour = [](const JSONValue &value) {
        return mark("textStyle", {{"color", value}});
    };
    const auto size = [](const QString &value) { return mark("textStyle", {{"fontSize", value}}); };
    struct Case
    {
        const char *name;
        QList<EditorMark> marks;
        QString properties;
    };
    // Run properties come out in a fixed order (b, i, u, strike, fonts), whatever order the marks
    // have, and a repeated mark adds its property once. A three-digit colour doubles each digit,
    // and rgb() becomes uppercase hex: 255, 0, 16 gives FF0010. Font sizes become half-points at
    // 1.5 per pixel, rounding halves up: 16px gives 24, and 13px gives 19.5 and then 20. A pt unit
    // is read as px, and results are kept between 2 and 3276.
    const Case cases[] = {
        {"bold twice and italic", {mark("bold"), mark("bold"), mark("italic")}, "<w:b/><w:i/>"},
        {"every simple mark",
         {mark("strike"), mark("underline"), mark("italic"), mark("bold"), mark("code")},
         "<w:b/><w:i/><w:u w:val=\"single\"/><w:strike/><w:rFonts w:ascii=\"Mono&quot;&amp;\" "
         "w:hAnsi=\"Mono&quot;&amp;\"/>"},
        {"six-digit colour", {colour("#1a2B3c")}, "<w:color w:val=\"1a2B3c\"/>"},
        {"three-digit colour", {colour("#abc")}, "<w:color w:val=\"aabbcc\"/>"},
        {"rgb colour", {colour("rgb(255, 0, 16)")}, "<w:color w:val=\"FF0010\"/>"},
        {"only the first text style counts",
         {colour("#000000"), colour("#FFFFFF")},
         "<w:color w:val=\"000000\"/>"},
        {"font size in pixels", {size("16px")}, "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"},
        {"half rounds up", {size("13px")}, "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/>"},
        {"points read as pixels", {size("22pt")}, "<w:sz w:val=\"33\"/><w:szCs w:val=\"33\"/>"},
        {"smallest size", {size("0")}, "<w:sz w:val=\"2\"/><w:szCs w:val=\"2\"/>"},
        {"largest size", {size("99999px")}, "<w:sz w:val=\"3276\"/><w:szCs w:val=\"3276\"/>"},
        {"font family",
         {mark("textStyle", {{"fontFamily", "Noto <Serif>"}})},
         "<w:rFonts w:ascii=\"Noto &lt;Serif&gt;\" w:hAnsi=\"Noto &lt;Serif&gt;\"/>"},
        {"highlight",
         {mark("highlight", {{"color", "#ffff00"}})},
         "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"ffff00\"/>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(styled(c.marks), withProperties(c.properties)) << c.name;

    const QString plain = para(run("x"));
    // Each of these leaves the run bare: an unsupported mark; a colour that is named, malformed,
    // out of range, holding markup or not a string; a size with no number, several points, too
    // many digits or non-ASCII digits; a highlight without a colour; and a link whose href is not
    // a string.
    const QList<QList<EditorMark>> ignored = {
        {mark("superscript")},
        {colour("red")},
        {colour("#GGGGGG")},
        {colour("rgb(300, 0, 0)")},
        {colour("\"/><w:b/>")},
        {colour(12)},
        {size("px")},
        {size("1.2.3px")},
        {size(QString(400, QLatin1Char('9')))},
        {size("٣px")},
        {mark("highlight")},
        {mark("link", {{"href", 5}})},
    };
    for (const QList<EditorMark> &marks : ignored)
        EXPECT_EQ(styled(marks), plain) << marks.first().type.toStdString();
}

// Relationship ids start at rId101, above the rId1 and rId2 that the document relationships part
// gives to styles and numbering, and keep counting across renderBlock calls on one builder. Links
// inside table cells and quotes are recorded too, and the same target used twice gets two ids. The
// target is stored raw and escaped only when relationshipElement writes it.
TEST(DocxBodyBuilderTest, LinksBecomeExternalRelationships)
{
    DocxBodyBuilder builder({});
    const QString xml = builder.renderBlock(
        block("paragraph", {textRun("굵게", {mark("bold")}),
                            textRun("링크", {mark("link", {{"href", "docs/a b.html?x=1&y=2"}})})}));
    EXPECT_EQ(xml, "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">굵게</w:t></w:r>"
                   "<w:hyperlink r:id=\"rId101\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/>"
                   "</w:rPr><w:t xml:space=\"preserve\">링크</w:t></w:r></w:hyperlink></w:p>");
    builder.renderBlock(block(
        "table",
        {block("tableRow",
               {block("tableCell",
                      {block("paragraph",
                             {textRun("a", {mark("link", {{"href", "https://x.test"}})})})})})}));
    builder.renderBlock(
        block("blockquote",
              {block("paragraph", {textRun("b", {mark("link", {{"href", "https://x.test"}})})})}));
    EXPECT_EQ(builder.relationships(),
              (QList<DocxBodyBuilder::Relationship>{{"rId101", "docs/a b.html?x=1&y=2"},
                                                    {"rId102", "https://x.test"},
                                                    {"rId103", "https://x.test"}}));
    EXPECT_EQ(DocxBodyBuilder::relationshipElement(builder.relationships().first()),
              "<Relationship Id=\"rId101\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "hyperlink\" Target=\"docs/a b.html?x=1&amp;y=2\" TargetMode=\"External\"/>");
}

// A numbering entry pairs a numId with an abstract numbering: 0 for bullets and 1 for ordered
// lists, matching how DocxTemplates::numbering maps them. Every top-level list opens a new
// instance, even a second bullet list right after the first.
TEST(DocxBodyBuilderTest, ListsTakeNumberingInstancesAndLevels)
{
    const auto item = [](const QString &text, const QList<EditorNode> &more = {}) {
        return block("listItem", QList<EditorNode>{paragraph(text)} + more);
    };
    {
        DocxBodyBuilder builder({});
        QString xml = builder.renderBlock(block("bulletList", {item("a")}));
        xml += builder.renderBlock(block("bulletList", {item("b")}));
        EXPECT_EQ(xml, numbered(0, 1, run("a")) + numbered(0, 2, run("b")));
        EXPECT_EQ(builder.numberingEntries(),
                  (QList<DocxBodyBuilder::NumberingEntry>{{1, 0}, {2, 0}}));
    }
    {
        // The nested ordered list opens instance 2 at level 1, while the nested bullet list stays
        // on the outer bullet instance 1 at level 1, and the separate ordered list adds instance
        // 3.
        DocxBodyBuilder builder({});
        const QString xml = builder.renderBlock(block(
            "bulletList",
            {item("a", {block("orderedList", {item("b")}), block("bulletList", {item("c")})})}));
        builder.renderBlock(block("orderedList", {item("d")}));
        EXPECT_EQ(xml,
                  numbered(0, 1, run("a")) + numbered(1, 2, run("b")) + numbered(1, 1, run("c")));
        EXPECT_EQ(builder.numberingEntries(),
                  (QList<DocxBodyBuilder::NumberingEntry>{{1, 0}, {2, 1}, {3, 1}}));
    }
    {
        // The list starts one level deep and nine wraps make ten levels, so the innermost item
        // would sit at level 9; the level is capped at 8.
        EditorNode list = block("bulletList", {item("deepest")});
        for (int depth = 0; depth < 9; ++depth)
            list = block("bulletList", {item("x", {list})});
        EXPECT_TRUE(render(list).endsWith(numbered(8, 1, run("deepest"))));
    }
    // An item with no content still yields one numbered, empty paragraph.
    EXPECT_EQ(render(block("bulletList", {block("listItem")})), numbered(0, 1, QString()));
    // Only the item's first block carries the numbering, merged with its heading style; later
    // blocks are plain paragraphs.
    EXPECT_EQ(render(block("orderedList",
                           {block("listItem", {block("heading", {textRun("h")}, {{"level", 2}}),
                                               paragraph("more")})})),
              "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
              "w:val=\"1\"/></w:numPr></w:pPr>" +
                  run("h") + "</w:p>" + para(run("more")));
}

// Only a boolean true checks the box; the string "true" leaves it empty. The box and two spaces
// open the first paragraph, and later paragraphs get a four-space run in its place. Other blocks,
// such as code, render as usual without that run.
TEST(DocxBodyBuilderTest, TaskItemsCarryTheirMark)
{
    expectBlocks({
        {"checked, empty paragraph",
         block("taskList", {block("taskItem", {paragraph(QString())}, {{"checked", true}})}),
         para(run("☑  "))},
        {"checked given as text",
         block("taskList", {block("taskItem", {paragraph("a")}, {{"checked", "true"}})}),
         para(run("☐  ") + run("a"))},
        {"no children", block("taskList", {block("taskItem")}), para(run("☐  "))},
        {"two paragraphs and a list",
         block("taskList", {block("taskItem", {paragraph("a"), paragraph("b"),
                                               block("codeBlock", {textRun("c")})})}),
         para(run("☐  ") + run("a")) + para(run("    ") + run("b")) +
             "<w:p><w:pPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F5F5F5\"/></w:pPr>"
             "<w:r><w:rPr><w:rFonts w:ascii=\"Menlo\" w:hAnsi=\"Menlo\"/><w:sz w:val=\"18\"/>"
             "</w:rPr><w:t xml:space=\"preserve\">c</w:t></w:r></w:p>"},
    });
}

// A whole code block is one shaded paragraph with one run per line, and each line after the first
// starts with a break. Line numbers are right-justified to the width of the largest number: ten
// lines give " 1| " up to "10| ". A trailing line feed adds an empty last line, and an empty block
// still has one line.
TEST(DocxBodyBuilderTest, CodeBlocksAreOneShadedParagraph)
{
    const QString start = QStringLiteral(
        "<w:p><w:pPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F5F5F5\"/></w:pPr>");
    const auto line = [](const QString &text, bool first) -> QString {
        return QStringLiteral("<w:r><w:rPr><w:rFonts w:ascii=\"Menlo\" w:hAnsi=\"Menlo\"/><w:sz "
                              "w:val=\"18\"/></w:rPr>") +
               (first ? QString() : QStringLiteral("<w:br/>")) +
               QStringLiteral("<w:t xml:space=\"preserve\">") + text +
               QStringLiteral("</w:t></w:r>");
    };
    const ExportOptions numbers{.codeBlockLineNumbers = true};
    QString tenLines;
    QString tenNumbered;
    for (int i = 1; i <= 10; ++i) {
        tenLines += QStringLiteral("l\n");
        tenNumbered += line(QString::number(i).rightJustified(2) + "| l", i == 1);
    }
    // Drops the final line feed so the block has exactly ten lines rather than an empty eleventh.
    tenLines.chop(1);
    expectBlocks({
        {"two lines", block("codeBlock", {textRun("a\nb")}),
         start + line("a", true) + line("b", false) + "</w:p>"},
        {"numbered", block("codeBlock", {textRun("a<\nb")}),
         start + line("1| a&lt;", true) + line("2| b", false) + "</w:p>", numbers},
        {"ten numbered lines", block("codeBlock", {textRun(tenLines)}),
         start + tenNumbered + "</w:p>", numbers},
        {"trailing line feed", block("codeBlock", {textRun("a\n")}),
         start + line("a", true) + line("", false) + "</w:p>"},
        {"empty", block("codeBlock"), start + line("", true) + "</w:p>"},
        {"empty numbered", block("codeBlock"), start + line("1| ", true) + "</w:p>", numbers},
    });
}

TEST(DocxBodyBuilderTest, TablesSpanTheTextWidth)
{
    const auto cell = [](const QString &type, const QList<EditorNode> &content) {
        return block(type, content);
    };
    // The second row has no cells and is left out, and the empty middle cell still gets an empty
    // paragraph.
    const EditorNode table = block(
        "table", {block("tableRow", {cell("tableHeader", {paragraph("h")}), cell("tableCell", {}),
                                     cell("tableCell", {paragraph("c")})}),
                  block("tableRow")});
    const QString borders = QStringLiteral(
        "<w:tblBorders>\n  <w:top w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>\n  <w:left "
        "w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>\n  <w:bottom w:val=\"single\" "
        "w:sz=\"4\" w:color=\"999999\"/>\n  <w:right w:val=\"single\" w:sz=\"4\" "
        "w:color=\"999999\"/>\n  <w:insideH w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>\n "
        " <w:insideV w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>\n</w:tblBorders>");
    // The content width of 9020 twips split over three columns is 3006 each, with the remainder
    // dropped.
    const QString width = QStringLiteral("<w:tcW w:w=\"3006\" w:type=\"dxa\"/>");
    const QString rows = "<w:tr><w:tc><w:tcPr>" + width +
                         "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"EFEFEF\"/></w:tcPr>" +
                         para(run("h")) + "</w:tc><w:tc><w:tcPr>" + width +
                         "</w:tcPr><w:p/></w:tc><w:tc><w:tcPr>" + width + "</w:tcPr>" +
                         para(run("c")) + "</w:tc></w:tr>";
    const QString grid = QStringLiteral("<w:gridCol w:w=\"3006\"/>").repeated(3);
    // Each table is followed by an empty paragraph, and a table whose rows are all missing or
    // empty renders as nothing.
    expectBlocks({
        {"three columns", table,
         "<w:tbl>\n  <w:tblPr><w:tblW w:w=\"9020\" w:type=\"dxa\"/>" + borders +
             "</w:tblPr>\n  <w:tblGrid>" + grid + "</w:tblGrid>\n  " + rows + "\n</w:tbl>\n<w:p/>"},
        {"no borders", table,
         "<w:tbl>\n  <w:tblPr><w:tblW w:w=\"9020\" w:type=\"dxa\"/></w:tblPr>\n  <w:tblGrid>" +
             grid + "</w:tblGrid>\n  " + rows + "\n</w:tbl>\n<w:p/>",
         ExportOptions{.showTableBorders = false}},
        {"no rows", block("table"), QString()},
        {"only empty rows", block("table", {block("tableRow"), block("tableRow")}), QString()},
    });

    struct Width
    {
        ExportPageSize size;
        ExportMargins margins;
        qint64 twips;
    };
    // Content width is the page width less both side margins. A4 is 11900 twips wide, so normal
    // margins of 1440 leave 9020, narrow ones of 720 leave 10460, and wide ones of 2160 leave
    // 7580. Letter and legal share a 12240 width, giving 10800, 9360 and 7920.
    const Width widths[] = {
        {ExportPageSize::a4, ExportMargins::narrow, 10460},
        {ExportPageSize::a4, ExportMargins::normal, 9020},
        {ExportPageSize::a4, ExportMargins::wide, 7580},
        {ExportPageSize::letter, ExportMargins::narrow, 10800},
        {ExportPageSize::legal, ExportMargins::normal, 9360},
        {ExportPageSize::letter, ExportMargins::wide, 7920},
    };
    for (const Width &width : widths) {
        EXPECT_EQ(DocxBodyBuilder(ExportOptions{.pageSize = width.size, .margins = width.margins})
                      .contentWidthTwips(),
                  width.twips);
    }
}

// Wraps an escaped paragraph in maximumNodeDepth - 2 container levels, cycling through seven
// kinds, then checks that the text reaches the output and that the body parses as XML.
TEST(DocxBodyBuilderTest, DeepDocumentsStayWellFormed)
{
    EditorNode nested = paragraph(QStringLiteral("바닥 <w:p>"));
    for (int depth = 0; depth < EditorDocument::maximumNodeDepth - 2; ++depth) {
        static const char *const kinds[] = {"blockquote",     "bulletList", "listItem",
                                            "detailsContent", "details",    "taskItem",
                                            "taskList"};
        nested = block(QString::fromLatin1(kinds[depth % 7]), {nested});
    }
    DocxBodyBuilder builder({});
    const QString body = builder.renderBlock(nested);
    EXPECT_TRUE(body.contains(QStringLiteral("바닥 &lt;w:p&gt;")));
    const QByteArray document =
        "<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
        body.toUtf8() + "</w:body></w:document>";
    // --huge lifts xmllint's default limits, so a failure here comes from malformed markup rather
    // than depth alone.
    const ToolResult lint = runTool(
        QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--huge"), QStringLiteral("-")}, document);
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
}

} // namespace
} // namespace mossleaf
