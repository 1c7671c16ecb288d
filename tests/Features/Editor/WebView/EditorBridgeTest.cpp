/*
 * Tests EditorBridge in both directions without a page. handle takes a posted JSON value and
 * reports the decoded result to a RecordingDelegate, and outgoing calls become script text
 * captured by a stub evaluator. The report table checks that each malformed or refused message
 * yields exactly one error event with fixed text. The script table checks that each call produces
 * one exact script and no delegate event. The fixture installs the delegate and evaluator in its
 * constructor, so every test starts with both set.
 */
#include "Features/Editor/Bridge/EditorBridge.h"
#include "Document/EditorDocument.h"
#include "QtPrinters.h"
#include "RecordingDelegate.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace mossleaf {
namespace {

using Kind = RecordingDelegate::Kind;

// A posted body given as JSON text; any JSON value, scalars included.
QJsonValue body(const char *json)
{
    // Wrapping the text in an array makes any value, scalars included, a valid document, and at(0)
    // takes it back out.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json + "]", &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.array().at(0);
}

class EditorBridgeTest : public testing::Test
{
protected:
    EditorBridgeTest()
    {
        bridge.setDelegate(&delegate);
        // The result handler is ignored, so tests see only the scripts, in the order they were
        // sent.
        bridge.setScriptEvaluator([this](const QString &script, EditorBridge::ScriptResultHandler) {
            scripts.append(script);
        });
    }

    EditorBridge bridge;
    RecordingDelegate delegate;
    QStringList scripts;
};

struct ReportCase
{
    const char *label;
    const char *body;
    const char *message;
};

class EditorBridgeReportTest : public EditorBridgeTest,
                               public testing::WithParamInterface<ReportCase>
{
};

// Every malformed message ends in exactly one error report with its fixed text.
TEST_P(EditorBridgeReportTest, ReportsTheFixedText)
{
    // Each case runs on a fresh fixture, so the delegate holds only this message's events, and
    // lastBridge shows which bridge reported the error.
    bridge.handle(body(GetParam().body));
    ASSERT_EQ(delegate.events.size(), 1);
    EXPECT_EQ(delegate.events.first().kind, Kind::error);
    EXPECT_EQ(delegate.events.first().text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(delegate.lastBridge, &bridge);
}

// The cases split by stage. A body that is not an object with a string type is malformed. A type
// with no exact match, case and trailing blank included, is unknown. After that each payload is
// checked for its type. Links need an accepted scheme and a string URL. A missing or non-string
// error message becomes "unknown error", but an empty string passes through.
const ReportCase reportCases[] = {
    {"bareText", R"("ready")", "Malformed bridge message"},
    {"number", "42", "Malformed bridge message"},
    {"nullBody", "null", "Malformed bridge message"},
    {"arrayBody", R"([{"type":"ready"}])", "Malformed bridge message"},
    {"numericType", R"({"type":1})", "Malformed bridge message"},
    {"missingType", R"({"payload":{}})", "Malformed bridge message"},
    {"capitalisedType", R"({"type":"Ready"})", "Unknown bridge message: Ready"},
    {"typeWithBlank", R"({"type":"ready "})", "Unknown bridge message: ready "},
    {"unknownType", R"({"type":"scrolled"})", "Unknown bridge message: scrolled"},
    {"readyWithTextPayload", R"({"type":"ready","payload":"x"})", "Malformed payload for ready"},
    {"readyWithNumberPayload", R"({"type":"ready","payload":3})", "Malformed payload for ready"},
    {"docChangedWithBoolPayload", R"({"type":"docChanged","payload":true})",
     "Malformed payload for docChanged"},
    {"docChangedWithoutPayload", R"({"type":"docChanged"})", "Failed to decode docChanged payload"},
    {"docChangedWithoutPlainText",
     R"({"type":"docChanged","payload":{"schemaVersion":1,"type":"doc","content":[]}})",
     "Failed to decode docChanged payload"},
    {"docChangedWithArrayPayload", R"({"type":"docChanged","payload":[]})",
     "Failed to decode docChanged payload"},
    {"headingsWithTextLevel",
     R"({"type":"headingsChanged","payload":{"headings":[{"pos":0,"level":"1","text":"a"}]}})",
     "Failed to decode headingsChanged payload"},
    {"headingsWithoutList", R"({"type":"headingsChanged","payload":{}})",
     "Failed to decode headingsChanged payload"},
    {"selectionWithNumericEmpty",
     R"({"type":"selectionChanged","payload":{"from":0,"to":0,"empty":1,"line":1,"column":1,"selectedText":"","activeMarks":[],"activeBlockType":"paragraph"}})",
     "Failed to decode selectionChanged payload"},
    {"selectionWithoutMarks",
     R"({"type":"selectionChanged","payload":{"from":0,"to":0,"empty":true,"line":1,"column":1,"selectedText":"","activeBlockType":"paragraph"}})",
     "Failed to decode selectionChanged payload"},
    {"fileLink", R"({"type":"openExternalLink","payload":{"url":"file:///etc/passwd"}})",
     "Rejected external link request"},
    {"scriptLink", R"json({"type":"openExternalLink","payload":{"url":"javascript:alert(1)"}})json",
     "Rejected external link request"},
    {"customSchemeLink", R"({"type":"openExternalLink","payload":{"url":"smb://host/share"}})",
     "Rejected external link request"},
    {"linkWithoutScheme", R"({"type":"openExternalLink","payload":{"url":"example.com/a"}})",
     "Rejected external link request"},
    {"linkWithoutUrl", R"({"type":"openExternalLink","payload":{}})",
     "Rejected external link request"},
    {"linkWithNumberUrl", R"({"type":"openExternalLink","payload":{"url":5}})",
     "Rejected external link request"},
    {"saveWithoutMimeType",
     R"({"type":"saveAttachment","payload":{"attachmentId":"a","fileName":"f","base64Data":""}})",
     "Failed to decode saveAttachment payload"},
    {"openWithoutFileName", R"({"type":"openAttachment","payload":{"attachmentId":"a"}})",
     "Failed to decode openAttachment payload"},
    {"errorWithEmptyPayload", R"({"type":"error","payload":{}})", "unknown error"},
    {"errorWithNumberMessage", R"({"type":"error","payload":{"message":5}})", "unknown error"},
    {"errorWithEmptyMessage", R"({"type":"error","payload":{"message":""}})", ""},
    {"errorWithMessage", R"({"type":"error","payload":{"message":"문서를 읽을 수 없습니다"}})",
     "문서를 읽을 수 없습니다"},
};

INSTANTIATE_TEST_SUITE_P(Messages, EditorBridgeReportTest, testing::ValuesIn(reportCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(EditorBridgeTest, ReadyWithoutOrWithNullPayloadBecomesReady)
{
    // A missing, null or array payload counts as ready, unlike the text and number payloads in the
    // report table.
    bridge.handle(body(R"({"type":"ready"})"));
    bridge.handle(body(R"({"type":"ready","payload":null})"));
    bridge.handle(body(R"({"type":"ready","payload":[]})"));
    ASSERT_EQ(delegate.events.size(), 3);
    EXPECT_EQ(delegate.count(Kind::ready), 3);
}

TEST_F(EditorBridgeTest, DeliversEveryDecodedPayload)
{
    // The payload carries extras: type "paragraph", plainText and an unknown key. The decoded
    // document comes out as type doc with only content, schemaVersion and type, keys sorted, and
    // plainText becomes the event text.
    bridge.handle(body(
        R"({"type":"docChanged","payload":{"schemaVersion":1,"type":"paragraph","plainText":"A","extra":1,)"
        R"("content":[{"type":"paragraph","content":[{"type":"text","text":"A"}]}]}})"));
    bridge.handle(body(
        R"({"type":"headingsChanged","payload":{"headings":[{"pos":0,"level":1,"text":"T"},{"pos":9,"level":2,"text":"U"}]}})"));
    // fontSize is null here and the expected state leaves it unset, so a JSON null reads as
    // absent.
    bridge.handle(body(
        R"({"type":"selectionChanged","payload":{"from":1,"to":3,"empty":false,"line":2,"column":4,)"
        R"("selectedText":"ab","activeMarks":["bold"],"activeBlockType":"heading","headingLevel":2,"fontSize":null}})"));
    // The upper-case scheme and host are accepted and come out lower-cased in the QUrl.
    bridge.handle(
        body(R"({"type":"openExternalLink","payload":{"url":"HTTPS://Example.com/a?b=1"}})"));
    bridge.handle(
        body(R"({"type":"openExternalLink","payload":{"url":"mailto:someone@example.com"}})"));
    bridge.handle(body(
        R"({"type":"saveAttachment","payload":{"attachmentId":"id1","fileName":"a.pdf","mimeType":"application/pdf","base64Data":"AAE="}})"));
    bridge.handle(
        body(R"({"type":"openAttachment","payload":{"attachmentId":"id1","fileName":"a.pdf"}})"));

    ASSERT_EQ(delegate.events.size(), 7);
    const auto &document = delegate.events.at(0);
    ASSERT_EQ(document.kind, Kind::document);
    EXPECT_EQ(document.document->type, QStringLiteral("doc"));
    EXPECT_EQ(
        document.document->jsonData(),
        QByteArray(
            R"({"content":[{"content":[{"text":"A","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})"));
    EXPECT_EQ(document.text, QStringLiteral("A"));

    const auto &headings = delegate.events.at(1);
    ASSERT_EQ(headings.kind, Kind::headings);
    EXPECT_EQ(headings.headings, (QList<HeadingOutlineItem>{{0, 1, QStringLiteral("T")},
                                                            {9, 2, QStringLiteral("U")}}));

    const auto &selection = delegate.events.at(2);
    ASSERT_EQ(selection.kind, Kind::selection);
    EditorSelectionState expected;
    expected.from = 1;
    expected.to = 3;
    expected.empty = false;
    expected.line = 2;
    expected.column = 4;
    expected.selectedText = QStringLiteral("ab");
    expected.activeMarks = {QStringLiteral("bold")};
    expected.activeBlockType = QStringLiteral("heading");
    expected.headingLevel = 2;
    EXPECT_EQ(*selection.selection, expected);

    EXPECT_EQ(delegate.events.at(3).kind, Kind::externalLink);
    EXPECT_EQ(delegate.events.at(3).url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(delegate.events.at(3).url.host(), QStringLiteral("example.com"));
    EXPECT_EQ(delegate.events.at(4).url, QUrl(QStringLiteral("mailto:someone@example.com")));

    ASSERT_EQ(delegate.events.at(5).kind, Kind::saveAttachment);
    EXPECT_EQ(delegate.events.at(5).saved->attachmentId, QStringLiteral("id1"));
    EXPECT_EQ(delegate.events.at(5).saved->mimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(delegate.events.at(5).saved->base64Data, QStringLiteral("AAE="));
    ASSERT_EQ(delegate.events.at(6).kind, Kind::openAttachment);
    EXPECT_EQ(delegate.events.at(6).opened->fileName, QStringLiteral("a.pdf"));
}

TEST_F(EditorBridgeTest, DropsEverythingWithoutADelegate)
{
    // Without a delegate, incoming messages, even malformed ones, and reportError are all dropped,
    // so the old delegate hears nothing.
    bridge.setDelegate(nullptr);
    bridge.handle(body(R"({"type":"ready"})"));
    bridge.handle(body("7"));
    bridge.reportError(QStringLiteral("x"));
    EXPECT_TRUE(delegate.events.isEmpty());
}

struct ScriptCase
{
    const char *label;
    std::function<void(EditorBridge &)> call;
    const char *script;
};

class EditorBridgeScriptTest : public EditorBridgeTest,
                               public testing::WithParamInterface<ScriptCase>
{
};

TEST_P(EditorBridgeScriptTest, SendsTheExactScript)
{
    GetParam().call(bridge);
    EXPECT_EQ(scripts, QStringList{QString::fromUtf8(GetParam().script)});
    EXPECT_TRUE(delegate.events.isEmpty());
}

// Every script is guarded by window.MossleafBridge &&, so it does nothing in a page where that
// object is not defined. In the first case "a/b\n" becomes two paragraphs, the second empty, with
// / written as \/.
const ScriptCase scriptCases[] = {
    {"loadDocument",
     [](EditorBridge &bridge) {
         bridge.loadDocument(EditorDocument::fromPlainText(QStringLiteral("a/b\n")));
     },
     R"(window.MossleafBridge && window.MossleafBridge.loadDocument({"content":[{"content":[{"text":"a\/b","type":"text"}],"type":"paragraph"},{"content":[],"type":"paragraph"}],"schemaVersion":1,"type":"doc"}, 1);)"},
    {"commandWithoutArguments",
     [](EditorBridge &bridge) { bridge.applyCommand(QStringLiteral("toggleBold"), std::nullopt); },
     R"(window.MossleafBridge && window.MossleafBridge.applyCommand("toggleBold", null);)"},
    {"commandNameIsEscaped",
     [](EditorBridge &bridge) {
         // The quotes in the command name are escaped as JSON, so they stay inside the string
         // literal.
         bridge.applyCommand(QStringLiteral("x\");alert(\"1"), std::nullopt);
     },
     R"(window.MossleafBridge && window.MossleafBridge.applyCommand("x\");alert(\"1", null);)"},
    {"commandWithArguments",
     [](EditorBridge &bridge) {
         // Keys come out sorted (caseSensitive, level, query), whatever the order they were
         // written in.
         bridge.applyCommand(QStringLiteral("replaceAll"),
                             QVariantMap{{QStringLiteral("query"), QStringLiteral("a\"b")},
                                         {QStringLiteral("caseSensitive"), true},
                                         {QStringLiteral("level"), 2}});
     },
     R"(window.MossleafBridge && window.MossleafBridge.applyCommand("replaceAll", {"caseSensitive":true,"level":2,"query":"a\"b"});)"},
    {"commandWithEmptyArguments",
     [](EditorBridge &bridge) { bridge.applyCommand(QStringLiteral("undo"), QVariantMap{}); },
     R"(window.MossleafBridge && window.MossleafBridge.applyCommand("undo", {});)"},
    {"argumentWithoutJsonFormMakesAllNull",
     [](EditorBridge &bridge) {
         // One value with no JSON form makes the whole argument object null, rather than dropping
         // that key alone.
         bridge.applyCommand(QStringLiteral("setLink"),
                             QVariantMap{{QStringLiteral("href"), QStringLiteral("https://a")},
                                         {QStringLiteral("when"), QDateTime::currentDateTime()}});
     },
     R"(window.MossleafBridge && window.MossleafBridge.applyCommand("setLink", null);)"},
    {"nonFiniteArgumentMakesAllNull",
     [](EditorBridge &bridge) {
         // Infinity cannot be written as JSON, so here too all arguments become null.
         bridge.applyCommand(
             QStringLiteral("goToLine"),
             QVariantMap{{QStringLiteral("line"), std::numeric_limits<double>::infinity()}});
     },
     R"(window.MossleafBridge && window.MossleafBridge.applyCommand("goToLine", null);)"},
    {"darkTheme", [](EditorBridge &bridge) { bridge.setTheme(true); },
     R"(window.MossleafBridge && window.MossleafBridge.setTheme({ isDark: true });)"},
    {"lightTheme", [](EditorBridge &bridge) { bridge.setTheme(false); },
     R"(window.MossleafBridge && window.MossleafBridge.setTheme({ isDark: false });)"},
    {"editable", [](EditorBridge &bridge) { bridge.setEditable(true); },
     R"(window.MossleafBridge && window.MossleafBridge.setEditable(true);)"},
    {"readOnly", [](EditorBridge &bridge) { bridge.setEditable(false); },
     R"(window.MossleafBridge && window.MossleafBridge.setEditable(false);)"},
    {"focus", [](EditorBridge &bridge) { bridge.focusEditor(); },
     R"(window.MossleafBridge && window.MossleafBridge.focusEditor();)"},
    {"showWholeDocument",
     [](EditorBridge &bridge) { bridge.showWholeDocument([](const QVariant &) {}); },
     R"(window.MossleafBridge && window.MossleafBridge.showWholeDocument();)"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, EditorBridgeScriptTest, testing::ValuesIn(scriptCases),
                         [](const auto &info) { return std::string(info.param.label); });

// The previous note must not stay on screen to be edited as if it were the new one.
TEST_F(EditorBridgeTest, ADocumentThatCannotBeEncodedIsReportedAndClearsThePage)
{
    EditorDocument document = EditorDocument::fromPlainText(QStringLiteral("x"));
    // A NaN attribute cannot be written as JSON. The bridge still sends loadDocument(null, 1) so
    // the page is emptied, and it reports one error.
    document.content.first().attrs =
        JSONObject{{QStringLiteral("width"), std::numeric_limits<double>::quiet_NaN()}};
    bridge.loadDocument(document);
    EXPECT_EQ(scripts,
              QStringList{QStringLiteral(
                  "window.MossleafBridge && window.MossleafBridge.loadDocument(null, 1);")});
    ASSERT_EQ(delegate.events.size(), 1);
    EXPECT_EQ(delegate.events.first().kind, Kind::error);
    EXPECT_EQ(delegate.events.first().text, QStringLiteral("문서를 JSON으로 쓸 수 없습니다."));
}

TEST_F(EditorBridgeTest, WithoutAPageOutgoingCallsDoNothing)
{
    // An empty evaluator means there is no page: outgoing calls send no script and report no
    // error.
    bridge.setScriptEvaluator({});
    bridge.loadDocument(EditorDocument::fromPlainText(QStringLiteral("x")));
    bridge.setEditable(true);
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_TRUE(delegate.events.isEmpty());
}

} // namespace
} // namespace mossleaf
