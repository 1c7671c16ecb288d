#pragma once

#include "Features/Editor/Bridge/IncomingBridgeMessageType.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace mossleaf {

class EditorBridgeDelegate;
struct EditorDocument;

// The native end of the channel to the editor page: turns each posted message into exactly one
// delegate call, and each request into one script line on the page's global MossleafBridge.
class EditorBridge
{
public:
    // The name the page posts to.
    static const QString handlerName;

    // Whether a link may leave for the desktop: a valid web or mail address.
    static bool isExternalLink(const QUrl &url);

    using ScriptResultHandler = std::function<void(const QVariant &result)>;
    // Evaluates one script in the page, in call order; the handler, when given, receives the
    // script's result.
    using ScriptEvaluator = std::function<void(const QString &script, ScriptResultHandler)>;

    EditorBridge() = default;
    EditorBridge(const EditorBridge &) = delete;
    EditorBridge &operator=(const EditorBridge &) = delete;

    EditorBridgeDelegate *delegate() const { return m_delegate; }
    // Not owned; nullptr detaches, and messages are then dropped.
    void setDelegate(EditorBridgeDelegate *delegate) { m_delegate = delegate; }
    // Without an evaluator (no page) every outgoing call does nothing.
    void setScriptEvaluator(ScriptEvaluator evaluator) { m_evaluator = std::move(evaluator); }

    // One posted message body as the page built it.
    void handle(const QJsonValue &body);

    // A document that cannot be encoded is reported to the delegate and the page is cleared,
    // so the previous note is never left on screen to be edited in its place. Returns the load
    // number the page echoes in each change of this document.
    quint64 loadDocument(const EditorDocument &document);
    void applyCommand(const QString &name, const std::optional<QVariantMap> &args,
                      ScriptResultHandler onResult = {});
    void setTheme(bool isDark);
    void setEditable(bool editable);
    void focusEditor();
    // Has the page lay out the whole document until the next edit or selection change (a long
    // one lays out only what is near the view); `onResult` runs once it has.
    void showWholeDocument(ScriptResultHandler onResult);
    // Asks the page for the change it has not posted yet; `onResult` receives its answer.
    void takePendingChange(ScriptResultHandler onResult);

    // Reports a failure of the page's host through the delegate's error operation.
    void reportError(const QString &message);

    // Runs `action` once `count` docChanged messages have arrived since the page last posted
    // "ready" (the page numbers its changes the same way), at once when they have. Channel
    // messages and script results travel apart, so this is how a change taken straight from
    // the page is kept behind the ones it posted before.
    void whenChangesReceived(int count, std::function<void()> action);
    // Runs every waiting action now: the messages they wait for can no longer arrive.
    void stopWaitingForChanges();

private:
    struct ChangeWaiter
    {
        int count = 0;
        std::function<void()> action;
    };

    void deliver(IncomingBridgeMessageType type, const QString &typeText,
                 const QJsonValue &payloadValue);
    void evaluateScript(const QString &script, ScriptResultHandler onResult = {});
    void runDueWaiters();

    EditorBridgeDelegate *m_delegate = nullptr;
    ScriptEvaluator m_evaluator;
    int m_receivedChanges = 0;
    // The number of the document loaded last; the page's first document has 0.
    quint64 m_loadNumber = 0;
    std::vector<ChangeWaiter> m_changeWaiters;
};

} // namespace mossleaf
