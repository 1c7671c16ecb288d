/*
 * Tests the editor document model and its JSON codec. decode reads bytes into an EditorDocument of
 * EditorNode trees with optional attrs, content, text and marks, and throws JSONCodingError of
 * kind dataCorrupted on bad input. jsonData writes a normalised form, with keys sorted, unknown
 * keys dropped and whole numbers written as integers, and throws invalidValue for non-finite
 * numbers. fromPlainText and plainText convert between text and paragraphs. Nesting is capped by
 * maximumNodeDepth and maximumValueDepth on both reading and writing, yet trees built by code far
 * deeper must still copy, compare and free.
 */
#include "Document/EditorDocument.h"
#include "Document/EditorMarkType.h"
#include "Document/EditorNodeType.h"
#include "Document/JSONCodingError.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mossleaf;

namespace {

QByteArray wrapContent(const QByteArray &content)
{
    // Wraps a content array in a minimal valid document, so each case spells out only the nodes.
    // The keys are already in the order jsonData writes them, so outputs can be compared byte for
    // byte.
    return R"({"content":)" + content + R"(,"schemaVersion":1,"type":"doc"})";
}

EditorNode run(const QString &text)
{
    return EditorNode::textNode(text);
}

// A chain of nodes, each the only child of the one before; built by code, never decoded.
EditorDocument chain(int depth)
{
    EditorNode node = EditorNode::textNode(QStringLiteral("leaf"));
    // The loop wraps depth - 1 times, so the text node counts as one level: chain(3) is a
    // blockquote holding a blockquote holding the text node.
    for (int level = 1; level < depth; ++level)
        node = EditorNode(QStringLiteral("blockquote"), std::nullopt,
                          QList<EditorNode>{std::move(node)});
    return EditorDocument(QList<EditorNode>{std::move(node)});
}

QByteArray nestedNodesJson(int depth)
{
    // The result is depth nested blockquotes inside the document's content. For example, depth 2
    // gives two blockquotes, the inner one with an empty content array.
    QByteArray json;
    for (int level = 0; level < depth; ++level)
        json += R"({"type":"blockquote","content":[)";
    for (int level = 0; level < depth; ++level)
        json += "]}";
    return R"({"schemaVersion":1,"type":"doc","content":[)" + json + "]}";
}

QByteArray nestedAttributeJson(int depth)
{
    // depth opening brackets followed by depth closing ones form the value of attribute a.
    // Counting the attrs object itself, the value is depth + 1 levels deep.
    return wrapContent(R"([{"type":"image","attrs":{"a":)" + QByteArray(depth, '[') +
                       QByteArray(depth, ']') + "}}]");
}

} // namespace

TEST(EditorDocumentTest, GoldenDocumentFromPlainText)
{
    // The blank line becomes a paragraph with an empty content array, and the slash is written
    // escaped as \/.
    const EditorDocument document =
        EditorDocument::fromPlainText(QStringLiteral("Groceries\n\nmilk/eggs"));
    EXPECT_EQ(
        document.jsonData(),
        QByteArray(
            R"({"content":[{"content":[{"text":"Groceries","type":"text"}],"type":"paragraph"},{"content":[],"type":"paragraph"},{"content":[{"text":"milk\/eggs","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})"));
}

TEST(EditorDocumentTest, GoldenPageDocumentIsNormalisedOnWriting)
{
    // Keys out of order, white space, a level written as 2.0 and an unknown key.
    const QByteArray fromPage = R"({ "type": "doc", "schemaVersion": 1, "content": [
        {"type": "heading", "attrs": {"level": 2.0}, "content": [{"type": "text", "text": "Trip"}]},
        {"type": "paragraph", "content": [
            {"type": "text", "text": "See "},
            {"type": "text", "text": "day one", "marks": [
                {"type": "bold"}, {"type": "link", "attrs": {"href": "/guide/day-1"}}]}]}],
        "selection": {"anchor": 3} })";
    // The expected output sorts keys at every level, writes level 2.0 as 2, drops the unknown
    // selection key and escapes the slashes in the href.
    const EditorDocument document = EditorDocument::decode(fromPage);
    EXPECT_EQ(
        document.jsonData(),
        QByteArray(
            R"({"content":[{"attrs":{"level":2},"content":[{"text":"Trip","type":"text"}],"type":"heading"},{"content":[{"text":"See ","type":"text"},{"marks":[{"type":"bold"},{"attrs":{"href":"\/guide\/day-1"},"type":"link"}],"text":"day one","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})"));
    // plainText joins top-level blocks with newlines and concatenates the runs within a paragraph.
    EXPECT_EQ(document.plainText(), QStringLiteral("Trip\nSee day one"));
}

TEST(EditorDocumentTest, FromPlainTextMakesOneParagraphPerLine)
{
    struct Case
    {
        QString text;
        QList<EditorNode> paragraphs;
    };
    const EditorNode empty = EditorNode::paragraph(QString());
    // Only \n splits lines. In a\r\nb the \r stays at the end of the first paragraph, and U+2028
    // stays inside a single paragraph. Empty text still gives one empty paragraph, and a trailing
    // \n adds an empty last one.
    const Case cases[] = {
        {QString(), {empty}},
        {QStringLiteral("\n"), {empty, empty}},
        {QStringLiteral("a\n"), {EditorNode::paragraph(QStringLiteral("a")), empty}},
        {QStringLiteral("a\r\nb"),
         {EditorNode::paragraph(QStringLiteral("a\r")),
          EditorNode::paragraph(QStringLiteral("b"))}},
        {QStringLiteral("장보기\u2028목록"),
         {EditorNode::paragraph(QStringLiteral("장보기\u2028목록"))}},
    };
    for (const Case &c : cases) {
        const EditorDocument document = EditorDocument::fromPlainText(c.text);
        EXPECT_EQ(document.content, c.paragraphs) << c.text.toStdString();
        EXPECT_EQ(document.schemaVersion, 1);
        EXPECT_EQ(document.type, QStringLiteral("doc"));
        // plainText must give back exactly the input, so it inverts fromPlainText for each case.
        EXPECT_EQ(document.plainText(), c.text);
    }
    EXPECT_EQ(
        EditorDocument::fromPlainText(QString()).jsonData(),
        QByteArray(
            R"({"content":[{"content":[],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})"));
}

TEST(EditorDocumentTest, PlainTextRoundTripsAnyText)
{
    for (const QString &text :
         {QStringLiteral("x"), QStringLiteral("\n\n\n"), QStringLiteral(" 앞뒤 공백 \t"),
          QStringLiteral("\r"), QStringLiteral("한 줄\n두 줄\n"), QStringLiteral("😀/\"\\")}) {
        EXPECT_EQ(EditorDocument::fromPlainText(text).plainText(), text);
    }
}

TEST(EditorDocumentTest, PlainTextJoinsParagraphRunsAndOtherChildrenByLine)
{
    struct Case
    {
        const char *content;
        const char *plainText;
    };
    // A paragraph concatenates its runs and ignores hardBreak. Every other type, including the
    // differently cased Paragraph, puts each child on its own line. A node with no text and no
    // children, like the image, gives an empty line, and a node with its own text yields that text
    // and not its children's.
    const Case cases[] = {
        {R"([{"type":"paragraph","content":[{"type":"text","text":"a"},{"type":"hardBreak"},{"type":"text","text":"b"}]}])",
         "ab"},
        {R"([{"type":"heading","content":[{"type":"text","text":"a"},{"type":"text","text":"b"}]}])",
         "a\nb"},
        {R"([{"type":"bulletList","content":[
             {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"one"}]}]},
             {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"two"}]}]}]}])",
         "one\ntwo"},
        {R"([{"type":"table","content":[
             {"type":"tableRow","content":[
               {"type":"tableHeader","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}]},
               {"type":"tableHeader","content":[{"type":"paragraph","content":[{"type":"text","text":"b"}]}]}]},
             {"type":"tableRow","content":[
               {"type":"tableCell","content":[{"type":"paragraph","content":[{"type":"text","text":"c"}]}]},
               {"type":"tableCell","content":[{"type":"paragraph","content":[{"type":"text","text":"d"}]}]}]}]}])",
         "a\nb\nc\nd"},
        {R"([{"type":"paragraph","content":[{"type":"text","text":"a"}]},{"type":"image","attrs":{"src":"x.png"}},{"type":"paragraph","content":[{"type":"text","text":"b"}]}])",
         "a\n\nb"},
        {R"([{"type":"custom","text":"own","content":[{"type":"text","text":"child"}]}])", "own"},
        {R"([{"type":"Paragraph","content":[{"type":"text","text":"a"},{"type":"text","text":"b"}]}])",
         "a\nb"},
        {R"([])", ""},
    };
    for (const Case &c : cases) {
        const EditorDocument document = EditorDocument::decode(wrapContent(c.content));
        EXPECT_EQ(document.plainText(), QString::fromUtf8(c.plainText)) << c.content;
    }
}

TEST(EditorDocumentTest, ReadingAndWritingKeepsWhatTheFormatCarries)
{
    struct Case
    {
        const char *input;
        const char *written;
    };
    const Case cases[] = {
        {R"([{"type":"heading","attrs":{"level":2.0}}])",
         R"([{"attrs":{"level":2},"type":"heading"}])"},
        {R"([{"type":"image","attrs":{"alt":null}}])",
         R"([{"attrs":{"alt":null},"type":"image"}])"},
        {R"([{"type":"image","attrs":null,"content":null,"text":null,"marks":null}])",
         R"([{"type":"image"}])"},
        {R"([{"type":"image","attrs":{},"content":[],"text":"","marks":[]}])",
         R"([{"attrs":{},"content":[],"marks":[],"text":"","type":"image"}])"},
        {R"([{"type":"weird-Thing","extra":{"deep":[1,2,{"x":null}]}}])",
         R"([{"type":"weird-Thing"}])"},
        {R"([{"type":"text","text":"x","marks":[{"type":"textStyle","attrs":{"fontSize":"12pt","color":"#ff0000"},"other":1}]}])",
         R"([{"marks":[{"attrs":{"color":"#ff0000","fontSize":"12pt"},"type":"textStyle"}],"text":"x","type":"text"}])"},
        {R"([{"type":"x","attrs":{"n":9007199254740993}}])",
         R"([{"attrs":{"n":9007199254740992},"type":"x"}])"},
        {R"([{"type":"x","attrs":{"a":-0.5,"b":1e300,"c":-12,"d":1e-400,"e":0.1}}])",
         R"([{"attrs":{"a":-0.5,"b":1e+300,"c":-12,"d":0,"e":0.1},"type":"x"}])"},
        {R"([{"type":"x","attrs":{"z":[true,false,"s",{"b":1,"a":[]}]}}])",
         R"([{"attrs":{"z":[true,false,"s",{"a":[],"b":1}]},"type":"x"}])"},
        {R"([{"type":"text","text":"\u00e9\ud83d\ude00 \"q\" \\ \/ \b\f\n\r\t\u001f\u007f한글"}])",
         "[{\"text\":\"\xc3\xa9\xf0\x9f\x98\x80 \\\"q\\\" \\\\ \\/ "
         "\\b\\f\\n\\r\\t\\u001f\x7f\xed\x95\x9c\xea\xb8\x80\",\"type\":\"text\"}]"},
        {R"([{"type":"x","attrs":{"b":1,"a":2,"b":3}}])",
         R"([{"attrs":{"a":2,"b":3},"type":"x"}])"},
    };
    for (const Case &c : cases) {
        const EditorDocument document = EditorDocument::decode(wrapContent(c.input));
        EXPECT_EQ(document.jsonData(), wrapContent(c.written)) << c.input;
    }
}

TEST(EditorDocumentTest, DocumentFieldsAreKeptAsRead)
{
    // The version is read as a 64-bit integer over its full range, and type may be any string, not
    // only doc.
    const EditorDocument document = EditorDocument::decode(
        R"({"schemaVersion":9223372036854775807,"type":"page","content":[]})");
    EXPECT_EQ(document.schemaVersion, std::numeric_limits<qint64>::max());
    EXPECT_EQ(document.type, QStringLiteral("page"));
    EXPECT_EQ(document.jsonData(),
              QByteArray(R"({"content":[],"schemaVersion":9223372036854775807,"type":"page"})"));

    EXPECT_EQ(EditorDocument::decode(
                  R"({"schemaVersion":-9223372036854775808,"type":"doc","content":[]})")
                  .schemaVersion,
              std::numeric_limits<qint64>::min());

    // Whole values in any spelling are integers.
    EXPECT_EQ(
        EditorDocument::decode(R"({"schemaVersion":2.0,"type":"doc","content":[]})").schemaVersion,
        2);
    // With 2.0 above, this shows exponent notation is accepted too: 1e2 gives 100.
    EXPECT_EQ(
        EditorDocument::decode(R"({"schemaVersion":1e2,"type":"doc","content":[]})").schemaVersion,
        100);
}

TEST(EditorDocumentTest, DecodeFailsWithoutPartialResult)
{
    // Each input must be rejected. The cases are: non-JSON or non-object input, missing or null
    // required fields, wrong field types, a fractional version, versions one past either qint64
    // limit, and numbers that overflow a double even under an unknown key. Then come trailing text
    // or commas, leading zeros, bad escapes, lone or reversed surrogates, a raw tab inside a
    // string, malformed UTF-8 bytes and truncated input.
    const char *cases[] = {
        "",
        "   ",
        "not json",
        "[]",
        "null",
        R"({"schemaVersion":1,"type":"doc"})",
        R"({"schemaVersion":1,"content":[]})",
        R"({"type":"doc","content":[]})",
        R"({"schemaVersion":1,"type":"doc","content":null})",
        R"({"schemaVersion":null,"type":"doc","content":[]})",
        R"({"schemaVersion":"1","type":"doc","content":[]})",
        R"({"schemaVersion":1.5,"type":"doc","content":[]})",
        R"({"schemaVersion":9223372036854775808,"type":"doc","content":[]})",
        R"({"schemaVersion":-9223372036854775809,"type":"doc","content":[]})",
        R"({"schemaVersion":1,"type":5,"content":[]})",
        R"({"schemaVersion":1,"type":"doc","content":{}})",
        R"({"schemaVersion":1,"type":"doc","content":[{"text":"no type"}]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":null}]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"text","text":5}]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"p","attrs":[]}]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"p","marks":{}}]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"p","marks":[{}]}]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"p","marks":[{"type":"b","attrs":"x"}]}]})",
        R"({"schemaVersion":1,"type":"doc","content":["paragraph"]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"p","attrs":{"n":1e400}}]})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"p","attrs":{"n":-1e400}}]})",
        R"({"schemaVersion":1,"type":"doc","content":[],"extra":1e999})",
        R"({"schemaVersion":1,"type":"doc","content":[]} x)",
        R"({"schemaVersion":1,"type":"doc","content":[],})",
        R"({"schemaVersion":1,"type":"doc","content":[{"type":"p"},]})",
        R"({"schemaVersion":01,"type":"doc","content":[]})",
        R"({"schemaVersion":1,"type":"doc","content":[],"x":[1}})",
        R"({"schemaVersion":1,"type":"doc","content":[],"x":{1}})",
        R"({"schemaVersion":1,"type":"doc","content":[],"x":["a":1]})",
        R"({"schemaVersion":1,"type":"doc","content":[],"x":NaN})",
        R"({"schemaVersion":1,"type":"d\oc","content":[]})",
        R"({"schemaVersion":1,"type":"\ud800","content":[]})",
        R"({"schemaVersion":1,"type":"\udc00\ud800","content":[]})",
        "{\"schemaVersion\":1,\"type\":\"a\tb\",\"content\":[]}",
        "{\"schemaVersion\":1,\"type\":\"\xff\",\"content\":[]}",
        "{\"schemaVersion\":1,\"type\":\"\xed\xa0\x80\",\"content\":[]}",
        "{\"schemaVersion\":1,\"type\":\"\xc0\xaf\",\"content\":[]}",
        "{\"schemaVersion\":1,\"type\":\"\xe0\x80\xaf\",\"content\":[]}",
        "{\"schemaVersion\":1,\"type\":\"\xf4\x90\x80\x80\",\"content\":[]}",
        "{\"schemaVersion\":1,\"type\":\"\xbf\",\"content\":[]}",
        "{\"schemaVersion\":1,\"type\":\"doc\",\"content\":[]}\xe2\x82",
        "{\"schemaVersion\":1,\"type\":\"doc\",\"content\":[]",
    };
    for (const char *json : cases) {
        try {
            EditorDocument::decode(QByteArray(json));
            ADD_FAILURE() << "decoded: " << json;
        } catch (const JSONCodingError &error) {
            // Every case here must report dataCorrupted, which is kept apart from the invalidValue
            // kind raised when writing.
            EXPECT_EQ(error.kind(), JSONCodingError::Kind::dataCorrupted) << json;
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

TEST(EditorDocumentTest, NonFiniteNumbersFailTheWrite)
{
    for (double number :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        // Decoding cannot produce non-finite numbers, so the document is built in code. Writing it
        // must throw invalidValue rather than produce output.
        EditorDocument document(
            {EditorNode(QStringLiteral("x"), JSONObject{{QStringLiteral("n"), number}})});
        try {
            document.jsonData();
            ADD_FAILURE() << number;
        } catch (const JSONCodingError &error) {
            EXPECT_EQ(error.kind(), JSONCodingError::Kind::invalidValue);
        }
    }
}

TEST(EditorDocumentTest, NestingIsCappedOnReadingAndWriting)
{
    // The node cap is inclusive: maximumNodeDepth blockquotes decode and one more throws. An input
    // 300000 levels deep must also end in a throw.
    EXPECT_NO_THROW(EditorDocument::decode(nestedNodesJson(EditorDocument::maximumNodeDepth)));
    EXPECT_THROW(EditorDocument::decode(nestedNodesJson(EditorDocument::maximumNodeDepth + 1)),
                 JSONCodingError);
    EXPECT_THROW(EditorDocument::decode(nestedNodesJson(300000)), JSONCodingError);

    // The attribute map itself is the first level of its value nesting.
    EXPECT_NO_THROW(
        EditorDocument::decode(nestedAttributeJson(EditorDocument::maximumValueDepth - 1)));
    // maximumValueDepth - 1 arrays plus the attrs map reach the cap exactly, and one more array
    // exceeds it.
    EXPECT_THROW(EditorDocument::decode(nestedAttributeJson(EditorDocument::maximumValueDepth)),
                 JSONCodingError);
    EXPECT_THROW(EditorDocument::decode(nestedAttributeJson(300000)), JSONCodingError);

    // Unknown keys are skipped without recursion, however deep.
    const QByteArray deepUnknown = wrapContent(R"([{"type":"p","x":)" + QByteArray(300000, '[') +
                                               QByteArray(300000, ']') + "}]");
    EXPECT_EQ(EditorDocument::decode(deepUnknown).content.size(), 1);

    // chain counts its text node as a level, so the deepest tree allowed encodes and decodes back
    // equal. One more level fails already when writing.
    const EditorDocument deepest = chain(EditorDocument::maximumNodeDepth);
    EXPECT_EQ(EditorDocument::decode(deepest.jsonData()), deepest);
    EXPECT_THROW(chain(EditorDocument::maximumNodeDepth + 1).jsonData(), JSONCodingError);
}

TEST(EditorDocumentTest, DeepTreesBuiltByCodeDoNotExhaustTheStack)
{
    // 300000 levels is far beyond both caps, so the operations below must not nest a call per
    // level.
    const int depth = 300000;
    EditorDocument document = chain(depth);
    // Copying, comparing, plainText and, at the later assignment, destroying the old tree each
    // walk the whole chain.
    const EditorDocument copy = document;
    EXPECT_EQ(document, copy);
    EXPECT_EQ(document.plainText(), QStringLiteral("leaf"));
    EXPECT_THROW(document.jsonData(), JSONCodingError);

    EditorDocument other = chain(depth);
    // The change is one level below the top, so equality has to look past the first node to see
    // it.
    other.content[0].content->first().type = QStringLiteral("changed");
    EXPECT_NE(document, other);

    // Assigning an empty document frees the deep tree, while copy keeps its own nodes, as its
    // plainText shows.
    document = EditorDocument();
    EXPECT_EQ(copy.plainText(), QStringLiteral("leaf"));

    // Levels alternate between a one-element array and a one-key object, so both container kinds
    // are nested deeply.
    auto deepValue = [depth](const QString &bottom) {
        JSONValue value(bottom);
        for (int level = 0; level < depth; ++level)
            value = level % 2 == 0 ? JSONValue(JSONArray{std::move(value)})
                                   : JSONValue(JSONObject{{QStringLiteral("k"), std::move(value)}});
        return value;
    };
    const JSONValue value = deepValue(QStringLiteral("bottom"));
    EXPECT_EQ(value, deepValue(QStringLiteral("bottom")));
    EXPECT_NE(value, deepValue(QStringLiteral("other")));
    const EditorDocument deepAttributes(
        {EditorNode(QStringLiteral("image"), JSONObject{{QStringLiteral("v"), value}})});
    // The deep value sits inside attrs, so writing reaches the value-depth cap and throws.
    EXPECT_THROW(deepAttributes.jsonData(), JSONCodingError);
}

TEST(EditorDocumentTest, EqualityIsFieldByField)
{
    const EditorNode base(QStringLiteral("text"), std::nullopt, std::nullopt, QStringLiteral("a"));
    EditorNode emptyMarks = base;
    emptyMarks.marks = QList<EditorMark>{};
    // An empty list differs from an absent one, so marks or content set to an empty list make the
    // node unequal to base.
    EXPECT_NE(base, emptyMarks);

    EditorNode emptyContent = base;
    emptyContent.content = QList<EditorNode>{};
    EXPECT_NE(base, emptyContent);

    // Values compare by kind, except that numbers compare by value: 2 equals 2.0, and 0.0 equals
    // -0.0. Objects are equal whatever their key order but differ on any key name or count. Arrays
    // compare in order and by length.
    EXPECT_NE(JSONValue(1), JSONValue(QStringLiteral("1")));
    EXPECT_NE(JSONValue(true), JSONValue(1));
    EXPECT_NE(JSONValue(), JSONValue(JSONObject{}));
    EXPECT_EQ(JSONValue(2), JSONValue(2.0));
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    const JSONObject ab{{QStringLiteral("a"), 1}, {QStringLiteral("b"), JSONArray{true, nullptr}}};
    EXPECT_EQ(JSONValue(ab), JSONValue(JSONObject{{QStringLiteral("b"), JSONArray{true, nullptr}},
                                                  {QStringLiteral("a"), 1}}));
    EXPECT_NE(JSONValue(ab),
              JSONValue(JSONObject{{QStringLiteral("a"), 1},
                                   {QStringLiteral("c"), JSONArray{true, nullptr}}}));
    EXPECT_NE(JSONValue(ab), JSONValue(JSONObject{{QStringLiteral("a"), 1}}));
    EXPECT_NE(JSONValue(JSONArray{1, 2}), JSONValue(JSONArray{2, 1}));
    EXPECT_NE(JSONValue(JSONArray{1}), JSONValue(JSONArray{1, 1}));

    EditorDocument document({base});
    EditorDocument renamed = document;
    renamed.type = QStringLiteral("page");
    // The document's own type and schemaVersion also take part in equality.
    EXPECT_NE(document, renamed);
    EditorDocument versioned = document;
    versioned.schemaVersion = 2;
    EXPECT_NE(document, versioned);
}

TEST(EditorDocumentTest, CopiesAreIndependent)
{
    const EditorDocument original = EditorDocument::fromPlainText(QStringLiteral("first\nsecond"));
    EditorDocument copy = original;
    (*copy.content[0].content)[0].text = QStringLiteral("changed");
    copy.content[1].attrs = JSONObject{{QStringLiteral("k"), 1}};
    EXPECT_EQ(original.plainText(), QStringLiteral("first\nsecond"));
    EXPECT_FALSE(original.content[1].attrs.has_value());
    EXPECT_EQ(copy.plainText(), QStringLiteral("changed\nsecond"));
}

TEST(EditorDocumentTest, BuildersSetTypesAndFields)
{
    // Builders write each kind's raw string. For the enumerator subscript_ that string is
    // subscript, without the underscore.
    EXPECT_EQ(EditorNode(EditorNodeType::tableHeaderCell).type, QStringLiteral("tableHeaderCell"));
    EXPECT_EQ(EditorMark(EditorMarkType::subscript_).type, QStringLiteral("subscript"));
    // The two-argument document constructor sets the version and still sets type to doc.
    EXPECT_EQ(EditorDocument(7, {}).schemaVersion, 7);
    EXPECT_EQ(EditorDocument(7, {}).type, QStringLiteral("doc"));

    const EditorNode textRun = EditorNode::textNode(
        QStringLiteral("t"), QList<EditorMark>{EditorMark(EditorMarkType::bold)});
    EXPECT_EQ(textRun.type, QStringLiteral("text"));
    // textNode sets only text and marks, and leaves attrs and content absent.
    EXPECT_FALSE(textRun.attrs || textRun.content);
    EXPECT_EQ(textRun.marks->size(), 1);

    const EditorNode paragraph = EditorNode::paragraph(QStringLiteral("p"));
    EXPECT_EQ(paragraph.content, QList<EditorNode>{run(QStringLiteral("p"))});
    // paragraph wraps its text in a single text run and sets no other field.
    EXPECT_FALSE(paragraph.attrs || paragraph.text || paragraph.marks);
}

TEST(EditorDocumentTest, KindsMatchTheirRawStringsExactly)
{
    // Every enumerator from 0 up to fileAttachment for nodes, and up to code for marks, must map
    // to a string that maps back to it.
    for (int index = 0; index <= int(EditorNodeType::fileAttachment); ++index) {
        const auto kind = EditorNodeType(index);
        EXPECT_EQ(editorNodeTypeFromString(toString(kind)), kind);
    }
    for (int index = 0; index <= int(EditorMarkType::code); ++index) {
        const auto kind = EditorMarkType(index);
        EXPECT_EQ(editorMarkTypeFromString(toString(kind)), kind);
    }
    EXPECT_EQ(toString(EditorNodeType::heading4), QStringLiteral("heading4"));
    EXPECT_EQ(toString(EditorMarkType::fontFamily), QStringLiteral("fontFamily"));
    // Lookup matches the raw string exactly. Case matters, and the enumerator spelling subscript_
    // is refused. heading without a number is not a node kind, and textStyle is not a mark kind
    // even though documents carry it.
    EXPECT_EQ(editorMarkTypeFromString(u"subscript"), EditorMarkType::subscript_);
    EXPECT_EQ(editorMarkTypeFromString(u"subscript_"), std::nullopt);
    EXPECT_EQ(editorNodeTypeFromString(u"Paragraph"), std::nullopt);
    EXPECT_EQ(editorNodeTypeFromString(u"heading"), std::nullopt);
    EXPECT_EQ(editorMarkTypeFromString(u"textStyle"), std::nullopt);
}
