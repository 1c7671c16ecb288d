#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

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
    // so the previous note is never left on screen to be edited in its place.
    void loadDocument(const EditorDocument &document);
    void applyCommand(const QString &name, const std::optional<QVariantMap> &args,
                      ScriptResultHandler onResult = {});
    void setTheme(bool isDark);
    void setEditable(bool editable);
    void focusEditor();

    // Reports a failure of the page's host through the delegate's error operation.
    void reportError(const QString &message);

private:
    void evaluateScript(const QString &script, ScriptResultHandler onResult = {});

    EditorBridgeDelegate *m_delegate = nullptr;
    ScriptEvaluator m_evaluator;
};

} // namespace mossleaf
