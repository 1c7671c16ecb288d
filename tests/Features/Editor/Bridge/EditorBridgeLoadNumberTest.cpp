/*
 * Checks how EditorBridge tells changes to the current document apart from late changes to one it
 * has already replaced. Each loadDocument call returns the next load number and passes it to the
 * page as the last argument of the script it hands to the evaluator. A docChanged message carrying
 * that current number, or no number at all, reaches the delegate's plain change callback. A
 * message carrying any other number reaches the replaced-document callback together with that
 * number. ChangeDelegate turns every callback into a string in one list, so a test can compare the
 * whole sequence in order.
 */
#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridge.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Notes which document each reported change belongs to.
class ChangeDelegate : public EditorBridgeDelegate
{
public:
    void editorBridgeDidBecomeReady(EditorBridge *) override {}
    void editorBridgeDidChangeDocument(EditorBridge *, const EditorDocument &,
                                       const QString &plainText) override
    {
        changes.append(QStringLiteral("shown:") + plainText);
    }
    void editorBridgeDidChangeReplacedDocument(EditorBridge *, quint64 loadNumber,
                                               const EditorDocument &,
                                               const QString &plainText) override
    {
        // The load number goes into the string so a case can check which earlier document a late
        // change was reported against.
        changes.append(QStringLiteral("replaced %1:").arg(loadNumber) + plainText);
    }
    void editorBridgeDidChangeHeadings(EditorBridge *, const QList<HeadingOutlineItem> &) override
    {
    }
    void editorBridgeDidChangeSelection(EditorBridge *, const EditorSelectionState &) override {}
    void editorBridgeOpenExternalLink(EditorBridge *, const QUrl &) override {}
    void editorBridgeSaveAttachment(EditorBridge *, const SaveAttachmentPayload &) override {}
    void editorBridgeOpenAttachment(EditorBridge *, const OpenAttachmentPayload &) override {}
    void editorBridgeDidReportError(EditorBridge *, const QString &message) override
    {
        // Errors go into the same list as changes, so their order relative to changes is checked
        // too.
        changes.append(QStringLiteral("error:") + message);
    }

    // Every change and error the bridge reported, in the order it reported them.
    QStringList changes;
};

// Builds the docChanged message the page posts, parsed into a JSON object. With no load the key is
// left out entirely, as a page that does not number its loads would send it. The text is spliced
// in without escaping, so callers pass plain words only.
QJsonValue change(const QString &text, std::optional<int> load)
{
    QString json = QStringLiteral(R"({"type":"docChanged","payload":{"schemaVersion":1,)"
                                  R"("type":"doc","content":[],"plainText":"%1")")
                       .arg(text);
    if (load)
        json += QStringLiteral(R"(,"load":%1)").arg(*load);
    json += QStringLiteral("}}");
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

TEST(EditorBridgeLoadNumberTest, ChangesOfAReplacedDocumentAreToldApart)
{
    EditorBridge bridge;
    ChangeDelegate delegate;
    QStringList scripts;
    bridge.setDelegate(&delegate);
    // The evaluator only records scripts and never runs them. The only change callbacks are the
    // ones the test feeds in through handle.
    bridge.setScriptEvaluator(
        [&](const QString &script, EditorBridge::ScriptResultHandler) { scripts.append(script); });

    EXPECT_EQ(bridge.loadDocument(EditorDocument::fromPlainText("a")), 1u);
    // The load number is the script's last argument, so the first load's script ends with ", 1);".
    EXPECT_TRUE(scripts.last().endsWith(QStringLiteral(", 1);")));
    EXPECT_EQ(bridge.loadDocument(EditorDocument::fromPlainText("b")), 2u);

    // Load 2 is current at this point. Load 1's late change is reported as replaced and load 2's
    // as shown. A message without a number is shown. Load 0 is reported as replaced because it is
    // not the current number, even though no load 0 was ever made.
    bridge.handle(change("a typed late", 1));
    bridge.handle(change("b typed", 2));
    bridge.handle(change("page without numbers", std::nullopt));
    bridge.handle(change("first document of a reloaded page", 0));
    EXPECT_EQ(delegate.changes,
              QStringList({"replaced 1:a typed late", "shown:b typed", "shown:page without numbers",
                           "replaced 0:first document of a reloaded page"}));
}

// The page sends a change as the JSON text it wrote; it is read like the object form, and
// refused the same way when it is not a change.
TEST(EditorBridgeLoadNumberTest, AChangeSentAsTextIsReadAsItStands)
{
    EditorBridge bridge;
    ChangeDelegate delegate;
    bridge.setDelegate(&delegate);
    bridge.setScriptEvaluator([](const QString &, EditorBridge::ScriptResultHandler) {});
    bridge.loadDocument(EditorDocument::fromPlainText("a"));
    // Wraps a payload given as JSON text rather than as a nested object, which is the form under
    // test.
    const auto text = [](const char *payload) {
        return QJsonObject{{"type", "docChanged"}, {"payload", QString::fromUtf8(payload)}};
    };

    bridge.handle(
        text(R"({"schemaVersion":1,"type":"doc","content":[],"plainText":"한글","load":1})"));
    bridge.handle(
        text(R"({"schemaVersion":1,"type":"doc","content":[],"plainText":"old","load":0})"));
    // A payload without plainText and a string that is not JSON are both refused with the same
    // decode error. A selectionChanged message whose payload is JSON text is also refused, with
    // its own error, and none of these reaches a change callback.
    bridge.handle(text(R"({"schemaVersion":1,"type":"doc","content":[]})"));
    bridge.handle(text("not json"));
    bridge.handle(QJsonObject{{"type", "selectionChanged"}, {"payload", "{}"}});

    EXPECT_EQ(delegate.changes, (QStringList{"shown:한글", "replaced 0:old",
                                             "error:Failed to decode docChanged payload",
                                             "error:Failed to decode docChanged payload",
                                             "error:Malformed payload for selectionChanged"}));
}

} // namespace
} // namespace mossleaf
