/*
 * Tests decoding of the JSON messages the editor sends over the bridge: the message type names and
 * the docChanged, headings, selection, link, attachment and error payloads. Any missing required
 * field, null required value, wrong JSON kind or non-JSON text makes decode throw JSONCodingError,
 * and no partial result is returned. Unknown keys are ignored, and optional fields treat null as
 * absent. Integer fields accept a whole number written as 2.0 but reject fractions, negative
 * counts and values outside the 64-bit range. The file also covers EditorSelectionState's defaults
 * and member-wise equality.
 */
#include "Document/JSONCodingError.h"
#include "Features/Editor/Bridge/BridgeErrorPayload.h"
#include "Features/Editor/Bridge/DocChangedPayload.h"
#include "Features/Editor/Bridge/EditorSelectionState.h"
#include "Features/Editor/Bridge/HeadingsChangedPayload.h"
#include "Features/Editor/Bridge/IncomingBridgeMessageType.h"
#include "Features/Editor/Bridge/OpenAttachmentPayload.h"
#include "Features/Editor/Bridge/OpenExternalLinkPayload.h"
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Holds every field EditorSelectionState requires, without braces, so selection() can append
// optional or unknown fields before closing the object.
const QByteArray requiredSelection =
    R"("from":3,"to":7,"empty":false,"line":2,"column":5,"selectedText":"선택 글","activeMarks":["bold","code"],"activeBlockType":"heading")";

// A non-empty extra must start with a comma, since it is pasted straight after the last required
// field.
QByteArray selection(const QByteArray &extra = {})
{
    return "{" + requiredSelection + extra + "}";
}

} // namespace

TEST(BridgePayloadTest, MessageTypesMatchRawValuesExactly)
{
    // Each raw value must map to its type and back to the identical string.
    const std::pair<const char16_t *, IncomingBridgeMessageType> known[] = {
        {u"ready", IncomingBridgeMessageType::ready},
        {u"docChanged", IncomingBridgeMessageType::docChanged},
        {u"headingsChanged", IncomingBridgeMessageType::headingsChanged},
        {u"selectionChanged", IncomingBridgeMessageType::selectionChanged},
        {u"openExternalLink", IncomingBridgeMessageType::openExternalLink},
        {u"saveAttachment", IncomingBridgeMessageType::saveAttachment},
        {u"openAttachment", IncomingBridgeMessageType::openAttachment},
        {u"error", IncomingBridgeMessageType::error},
    };
    for (const auto &[raw, type] : known) {
        EXPECT_EQ(incomingBridgeMessageTypeFromString(raw), type);
        EXPECT_EQ(toString(type), QString::fromUtf16(raw));
    }
    // Matching is exact: a change of case, a surrounding space, empty text or a trailing suffix
    // all give no type.
    for (const char16_t *text :
         {u"Ready", u"DOCCHANGED", u"docchanged", u" error", u"error ", u"", u"readyx"}) {
        EXPECT_EQ(incomingBridgeMessageTypeFromString(text), std::nullopt)
            << QString::fromUtf16(text).toStdString();
    }
}

TEST(BridgePayloadTest, DocChangedBuildsADocDocument)
{
    // The payload's own type is "paragraph", yet document() builds a node of type "doc" carrying
    // the schema version and the content.
    const DocChangedPayload payload = DocChangedPayload::decode(
        R"({"schemaVersion":4,"type":"paragraph","plainText":"안녕\n","content":[
            {"type":"paragraph","content":[{"type":"text","text":"안녕"}]},
            {"type":"paragraph","content":[]}],"selection":{}})");
    EXPECT_EQ(payload.type, QStringLiteral("paragraph"));
    EXPECT_EQ(payload.plainText, QStringLiteral("안녕\n"));
    const EditorDocument document = payload.document();
    EXPECT_EQ(document.type, QStringLiteral("doc"));
    EXPECT_EQ(document.schemaVersion, 4);
    EXPECT_EQ(document.content.size(), 2);
    EXPECT_EQ(document.plainText(), QStringLiteral("안녕\n"));

    // Here load is absent and decodes to a false value; in the second payload, "load":7 gives 7.
    EXPECT_FALSE(payload.load);

    const DocChangedPayload empty = DocChangedPayload::decode(
        R"({"schemaVersion":1,"type":"doc","content":[],"plainText":"","load":7})");
    EXPECT_TRUE(empty.document().content.isEmpty());
    EXPECT_EQ(empty.load, 7u);
}

TEST(BridgePayloadTest, MalformedPayloadsFailWhole)
{
    using Decoder = void (*)(const QByteArray &);
    struct Case
    {
        const char *name;
        Decoder decode;
        const char *json;
    };
    // The lambdas capture nothing, so they convert to the plain Decoder pointer. Each decoded
    // value is discarded because only the throw matters.
    const Decoder docChanged = [](const QByteArray &json) { DocChangedPayload::decode(json); };
    const Decoder headings = [](const QByteArray &json) { HeadingsChangedPayload::decode(json); };
    const Decoder selectionState = [](const QByteArray &json) {
        EditorSelectionState::decode(json);
    };
    const Decoder link = [](const QByteArray &json) { OpenExternalLinkPayload::decode(json); };
    const Decoder save = [](const QByteArray &json) { SaveAttachmentPayload::decode(json); };
    const Decoder open = [](const QByteArray &json) { OpenAttachmentPayload::decode(json); };
    const Decoder error = [](const QByteArray &json) { BridgeErrorPayload::decode(json); };
    // One bad heading fails the whole list even when the others are valid. -9223372036854775809
    // lies one below the smallest signed 64-bit integer. An optional field may be absent or null,
    // but a present value of the wrong kind, such as fontSize as a number, still fails. A
    // top-level array or a bare string is rejected where an object is expected.
    const Case cases[] = {
        {"docChanged without plainText", docChanged,
         R"({"schemaVersion":1,"type":"doc","content":[]})"},
        {"docChanged empty object", docChanged, "{}"},
        {"docChanged bad node", docChanged,
         R"({"schemaVersion":1,"type":"doc","content":[{"text":"x"}],"plainText":"x"})"},
        {"docChanged fractional version", docChanged,
         R"({"schemaVersion":1.5,"type":"doc","content":[],"plainText":""})"},
        {"docChanged negative load", docChanged,
         R"({"schemaVersion":1,"type":"doc","content":[],"plainText":"","load":-1})"},
        {"docChanged load as text", docChanged,
         R"({"schemaVersion":1,"type":"doc","content":[],"plainText":"","load":"1"})"},
        {"headings missing", headings, "{}"},
        {"headings null", headings, R"({"headings":null})"},
        {"heading level text", headings,
         R"({"headings":[{"pos":1,"level":1,"text":"a"},{"pos":9,"level":"2","text":"b"}]})"},
        {"heading without pos", headings, R"({"headings":[{"level":1,"text":"a"}]})"},
        {"selection empty as number", selectionState,
         R"({"from":0,"to":0,"empty":1,"line":1,"column":1,"selectedText":"","activeMarks":[],"activeBlockType":"paragraph"})"},
        {"selection fractional from", selectionState,
         R"({"from":0.5,"to":0,"empty":true,"line":1,"column":1,"selectedText":"","activeMarks":[],"activeBlockType":"paragraph"})"},
        {"selection from below the integer range", selectionState,
         R"({"from":-9223372036854775809,"to":0,"empty":true,"line":1,"column":1,"selectedText":"","activeMarks":[],"activeBlockType":"paragraph"})"},
        {"selection without activeMarks", selectionState,
         R"({"from":0,"to":0,"empty":true,"line":1,"column":1,"selectedText":"","activeBlockType":"paragraph"})"},
        {"selection null required", selectionState,
         R"({"from":0,"to":0,"empty":true,"line":null,"column":1,"selectedText":"","activeMarks":[],"activeBlockType":"paragraph"})"},
        {"selection mark not text", selectionState,
         R"({"from":0,"to":0,"empty":true,"line":1,"column":1,"selectedText":"","activeMarks":[1],"activeBlockType":"paragraph"})"},
        {"selection optional wrong kind", selectionState,
         R"({"from":0,"to":0,"empty":true,"line":1,"column":1,"selectedText":"","activeMarks":[],"activeBlockType":"paragraph","fontSize":12})"},
        {"selection as array", selectionState, "[]"},
        {"link without url", link, "{}"},
        {"link url number", link, R"({"url":5})"},
        {"link url null", link, R"({"url":null})"},
        {"save without mimeType", save,
         R"({"attachmentId":"a","fileName":"f.png","base64Data":"AA=="})"},
        {"open without fileName", open, R"({"attachmentId":"a"})"},
        {"error message number", error, R"({"message":3})"},
        {"error not an object", error, R"("message")"},
        {"error not JSON", error, "{message}"},
    };
    for (const Case &c : cases) {
        // The exception must be JSONCodingError itself; any other exception, or none, fails the
        // case.
        EXPECT_THROW(c.decode(QByteArray(c.json)), JSONCodingError) << c.name;
    }
}

TEST(BridgePayloadTest, HeadingsDecodeInOrder)
{
    // An empty headings array is valid, unlike a missing or null one.
    EXPECT_TRUE(HeadingsChangedPayload::decode(R"({"headings":[]})").headings.isEmpty());
    // The extra "id" and the unknown top-level "v" are ignored, level 2.0 decodes as 2 and an
    // empty text stays empty. The items keep the array's order.
    const HeadingsChangedPayload payload = HeadingsChangedPayload::decode(
        R"({"headings":[{"pos":12,"level":1,"text":"개요","id":"x"},{"pos":40,"level":2.0,"text":""}],"v":[1]})");
    const QList<HeadingOutlineItem> expected = {{12, 1, QStringLiteral("개요")},
                                                {40, 2, QString()}};
    EXPECT_EQ(payload.headings, expected);
    // A negative pos decodes as given.
    EXPECT_EQ(HeadingOutlineItem::decode(R"({"pos":-3,"level":6,"text":"t"})"),
              (HeadingOutlineItem{-3, 6, QStringLiteral("t")}));
    // Equality compares text as well as position and level.
    EXPECT_NE((HeadingOutlineItem{1, 1, QStringLiteral("a")}),
              (HeadingOutlineItem{1, 1, QStringLiteral("b")}));
}

TEST(BridgePayloadTest, SelectionOptionalFieldsAreAbsentWhenMissingOrNull)
{
    const EditorSelectionState required = EditorSelectionState::decode(selection());
    const EditorSelectionState expected{
        .from = 3,
        .to = 7,
        .empty = false,
        .line = 2,
        .column = 5,
        .selectedText = QStringLiteral("선택 글"),
        .activeMarks = {QStringLiteral("bold"), QStringLiteral("code")},
        .activeBlockType = QStringLiteral("heading"),
    };
    EXPECT_EQ(required, expected);
    // With only the required fields present, all seven optional fields stay empty.
    EXPECT_FALSE(required.headingLevel || required.codeBlockLanguage || required.linkHref ||
                 required.textColor || required.fontSize || required.fontFamily ||
                 required.highlightColor);

    const EditorSelectionState nulls = EditorSelectionState::decode(selection(
        R"(,"headingLevel":null,"codeBlockLanguage":null,"linkHref":null,"textColor":null,"fontSize":null,"fontFamily":null,"highlightColor":null)"));
    // Explicit nulls decode exactly like absent keys.
    EXPECT_EQ(nulls, expected);

    // "Empty" differs in case from the required "empty" and is ignored like any other unknown key,
    // including nested ones.
    const EditorSelectionState extra =
        EditorSelectionState::decode(selection(R"(,"Empty":"x","unknown":{"deep":[null]})"));
    EXPECT_EQ(extra, expected);

    // Optional string values are taken verbatim, so fontSize keeps "14pt" rather than being parsed
    // as a number. headingLevel is the only numeric optional field here.
    const EditorSelectionState full = EditorSelectionState::decode(selection(
        R"(,"headingLevel":2,"codeBlockLanguage":"swift","linkHref":"https://a.example/b","textColor":"#ff0000","fontSize":"14pt","fontFamily":"Nanum Gothic","highlightColor":"#ffff00")"));
    EXPECT_EQ(full.headingLevel, 2);
    EXPECT_EQ(full.codeBlockLanguage, QStringLiteral("swift"));
    EXPECT_EQ(full.linkHref, QStringLiteral("https://a.example/b"));
    EXPECT_EQ(full.textColor, QStringLiteral("#ff0000"));
    EXPECT_EQ(full.fontSize, QStringLiteral("14pt"));
    EXPECT_EQ(full.fontFamily, QStringLiteral("Nanum Gothic"));
    EXPECT_EQ(full.highlightColor, QStringLiteral("#ffff00"));
}

TEST(BridgePayloadTest, SelectionEqualityAndInitialState)
{
    const EditorSelectionState initial;
    EXPECT_EQ(initial.from, 0);
    EXPECT_EQ(initial.to, 0);
    EXPECT_TRUE(initial.empty);
    EXPECT_EQ(initial.line, 1);
    EXPECT_EQ(initial.column, 1);
    EXPECT_TRUE(initial.selectedText.isEmpty());
    EXPECT_TRUE(initial.activeMarks.isEmpty());
    EXPECT_EQ(initial.activeBlockType, QStringLiteral("paragraph"));
    EXPECT_FALSE(initial.headingLevel.has_value());

    EditorSelectionState sized = initial;
    sized.fontSize = QStringLiteral("12pt");
    // Equality includes the optional fields.
    EXPECT_NE(initial, sized);
    EditorSelectionState reordered = initial;
    reordered.activeMarks = {QStringLiteral("italic"), QStringLiteral("bold")};
    EditorSelectionState ordered = initial;
    ordered.activeMarks = {QStringLiteral("bold"), QStringLiteral("italic")};
    // activeMarks compare as an ordered list, so the same marks in another order are unequal.
    EXPECT_NE(reordered, ordered);
}

TEST(BridgePayloadTest, TextPayloadsDecodeEveryField)
{
    // The unknown "extra" key is ignored, and base64Data is kept as text rather than decoded.
    const SaveAttachmentPayload save = SaveAttachmentPayload::decode(
        R"({"attachmentId":"A1","fileName":"사진.png","mimeType":"image/png","base64Data":"iVBO","extra":1})");
    EXPECT_EQ(save.attachmentId, QStringLiteral("A1"));
    EXPECT_EQ(save.fileName, QStringLiteral("사진.png"));
    EXPECT_EQ(save.mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(save.base64Data, QStringLiteral("iVBO"));

    // Key order within the object doesn't matter.
    const OpenAttachmentPayload open =
        OpenAttachmentPayload::decode(R"({"fileName":"a.pdf","attachmentId":"B2"})");
    EXPECT_EQ(open.attachmentId, QStringLiteral("B2"));
    EXPECT_EQ(open.fileName, QStringLiteral("a.pdf"));

    // The JSON escape \/ decodes to a plain slash.
    EXPECT_EQ(OpenExternalLinkPayload::decode(R"({"url":"https:\/\/example.com"})").url,
              QStringLiteral("https://example.com"));
    // An empty message is accepted and compares equal to a null QString.
    EXPECT_EQ(BridgeErrorPayload::decode(R"({"message":""})").message, QString());
    EXPECT_EQ(BridgeErrorPayload::decode(R"({"message":"boom"})").message, QStringLiteral("boom"));
}
