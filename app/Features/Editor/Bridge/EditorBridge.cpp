/*
 * Carries the editor page's posted messages to the delegate, and native requests to the page as
 * one-line scripts. handle() checks the message envelope and type. deliver() turns the payload
 * into JSON text, decodes it with the matching payload type and makes the delegate call. Outgoing
 * calls are strings guarded by scriptGuard and passed to the evaluator in call order. A count of
 * docChanged messages since the last ready, together with a list of waiters, lets callers run an
 * action only after a given number of changes has been delivered.
 */
#include "Features/Editor/Bridge/EditorBridge.h"

#include "Document/EditorDocument.h"
#include "Document/JSONCodingError.h"
#include "Features/Editor/Bridge/BridgeErrorPayload.h"
#include "Features/Editor/Bridge/DocChangedPayload.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/Bridge/EditorSelectionState.h"
#include "Features/Editor/Bridge/HeadingsChangedPayload.h"
#include "Features/Editor/Bridge/IncomingBridgeMessageType.h"
#include "Features/Editor/Bridge/OpenAttachmentPayload.h"
#include "Features/Editor/Bridge/OpenExternalLinkPayload.h"
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"
#include "Foundation/MossleafError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace mossleaf {

const QString EditorBridge::handlerName = QStringLiteral("mossleafBridge");

namespace {

// Prefixed to every call so the line short-circuits instead of throwing while the page has not
// defined MossleafBridge.
const QString scriptGuard = QStringLiteral("window.MossleafBridge && window.MossleafBridge.");

// Literal JavaScript booleans, for splicing into script text.
QString scriptWord(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A command argument with a JSON form, or nothing when any part of it has none.
std::optional<QJsonValue> jsonArgument(const QVariant &value)
{
    // Each case maps one variant type to a JSON value. Any type not listed, such as an unsigned
    // 64-bit integer or a char, gives nullopt.
    switch (value.typeId()) {
    // An invalid variant and a null pointer both become JSON null.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QJsonValue(QJsonValue::Null);
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // NaN and infinity have no JSON number form. For example, a map {"size": NaN} makes the
        // whole argument fall away.
        if (!std::isfinite(number))
            return std::nullopt;
        return QJsonValue(number);
    }
    case QMetaType::QString:
        return QJsonValue(value.toString());
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QString &text : value.toStringList())
            array.append(text);
        return array;
    }
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &element : value.toList()) {
            // A single element without a JSON form fails the whole list, so an argument is never
            // sent in part.
            const std::optional<QJsonValue> json = jsonArgument(element);
            if (!json)
                return std::nullopt;
            array.append(*json);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const std::optional<QJsonValue> json = jsonArgument(it.value());
            if (!json)
                return std::nullopt;
            object.insert(it.key(), *json);
        }
        return object;
    }
    default:
        return std::nullopt;
    }
}

// Both a missing args map and a map with an unconvertible part become the script word null.
// {"level": 2} becomes {"level":2}.
QString argumentsScript(const std::optional<QVariantMap> &args)
{
    if (!args)
        return QStringLiteral("null");
    const std::optional<QJsonValue> json = jsonArgument(QVariant(*args));
    if (!json)
        return QStringLiteral("null");
    // The value was built from a QVariantMap, so toObject() returns the object itself.
    return QString::fromUtf8(QJsonDocument(json->toObject()).toJson(QJsonDocument::Compact));
}

// A JSON string literal; JSON text is also a valid script expression.
QString stringLiteral(const QString &text)
{
    // QJsonDocument does the escaping. The text is wrapped in a one-element array and the brackets
    // are cut off again, so a"b gives ["a\"b"] and then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

Q_LOGGING_CATEGORY(bridgeLog, "com.mossleaf.app.editor")

template <typename Payload> std::optional<Payload> decodePayload(const QByteArray &json)
{
    try {
        return Payload::decode(json);
    } catch (const JSONCodingError &error) {
        qCWarning(bridgeLog) << "page message not decoded:" << error.detail();
        return std::nullopt;
    }
}

} // namespace

bool EditorBridge::isExternalLink(const QUrl &url)
{
    // An invalid URL is rejected, including the empty QUrl that deliver() uses for an undecodable
    // link payload.
    if (!url.isValid())
        return false;
    // Schemes compare case-insensitively, so "HTTPS:" passes while "file:" and "javascript:" do
    // not.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

void EditorBridge::handle(const QJsonValue &body)
{
    // The body must be an object whose "type" is a string. Otherwise a fixed text is reported,
    // without echoing the body.
    if (!body.isObject() || !body.toObject().value(QLatin1String("type")).isString()) {
        reportError(QStringLiteral("Malformed bridge message"));
        return;
    }
    const QJsonObject message = body.toObject();
    const QString typeText = message.value(QLatin1String("type")).toString();
    const std::optional<IncomingBridgeMessageType> type =
        incomingBridgeMessageTypeFromString(typeText);
    if (!type) {
        reportError(QStringLiteral("Unknown bridge message: ") + typeText);
        return;
    }

    // The old waiters are run before the count resets, because the changes they wait for came from
    // the page that has just been replaced.
    if (*type == IncomingBridgeMessageType::ready) {
        // A new page numbers its changes from zero; whatever the old one posted is gone.
        stopWaitingForChanges();
        m_receivedChanges = 0;
    }
    // Delivery comes before the count increase, so the delegate has the change before any waiter
    // for that change runs.
    deliver(*type, typeText, message.value(QLatin1String("payload")));
    if (*type == IncomingBridgeMessageType::docChanged) {
        ++m_receivedChanges;
        runDueWaiters();
    }
}

void EditorBridge::deliver(IncomingBridgeMessageType type, const QString &typeText,
                           const QJsonValue &payloadValue)
{
    // A missing or null payload becomes "{}", so each decoder sees an empty object. Objects and
    // arrays are serialized again compactly.
    QByteArray payload;
    if (payloadValue.isUndefined() || payloadValue.isNull())
        payload = QByteArrayLiteral("{}");
    else if (payloadValue.isObject())
        payload = QJsonDocument(payloadValue.toObject()).toJson(QJsonDocument::Compact);
    else if (payloadValue.isArray())
        payload = QJsonDocument(payloadValue.toArray()).toJson(QJsonDocument::Compact);
    // The page sends a change as the JSON text it wrote once, which is read here as it stands.
    else if (type == IncomingBridgeMessageType::docChanged && payloadValue.isString())
        payload = payloadValue.toString().toUtf8();
    else {
        reportError(QStringLiteral("Malformed payload for ") + typeText);
        return;
    }

    // The payload shape is checked before the delegate. Without a delegate the message is dropped,
    // and so is any malformed-payload report, because reportError needs the delegate too.
    EditorBridgeDelegate *delegate = m_delegate;
    if (!delegate)
        return;
    // Used for every decoding failure except error and openExternalLink, which handle a failed
    // decode in their own way.
    const auto failed = [&] {
        reportError(QStringLiteral("Failed to decode %1 payload").arg(typeText));
    };
    switch (type) {
    case IncomingBridgeMessageType::ready:
        delegate->editorBridgeDidBecomeReady(this);
        return;
    case IncomingBridgeMessageType::docChanged: {
        const auto decoded = decodePayload<DocChangedPayload>(payload);
        // A change tagged with a load number other than the last one returned goes to the
        // replaced-document call. An untagged change counts as the current document's. For
        // example, after loadDocument returned 3, a change tagged 2 is reported as replaced
        // document 2.
        if (!decoded)
            failed();
        else if (decoded->load && *decoded->load != m_loadNumber)
            delegate->editorBridgeDidChangeReplacedDocument(
                this, *decoded->load, decoded->document(), decoded->plainText);
        else
            delegate->editorBridgeDidChangeDocument(this, decoded->document(), decoded->plainText);
        return;
    }
    case IncomingBridgeMessageType::headingsChanged:
        if (const auto decoded = decodePayload<HeadingsChangedPayload>(payload))
            delegate->editorBridgeDidChangeHeadings(this, decoded->headings);
        else
            failed();
        return;
    case IncomingBridgeMessageType::selectionChanged:
        if (const auto decoded = decodePayload<EditorSelectionState>(payload))
            delegate->editorBridgeDidChangeSelection(this, *decoded);
        else
            failed();
        return;
    case IncomingBridgeMessageType::openExternalLink: {
        const auto decoded = decodePayload<OpenExternalLinkPayload>(payload);
        // A failed decode gives an empty QUrl. StrictMode parsing rejects malformed URLs, which
        // isExternalLink then refuses.
        const QUrl url = decoded ? QUrl(decoded->url, QUrl::StrictMode) : QUrl();
        if (isExternalLink(url))
            delegate->editorBridgeOpenExternalLink(this, url);
        else
            reportError(QStringLiteral("Rejected external link request"));
        return;
    }
    case IncomingBridgeMessageType::saveAttachment:
        if (const auto decoded = decodePayload<SaveAttachmentPayload>(payload))
            delegate->editorBridgeSaveAttachment(this, *decoded);
        else
            failed();
        return;
    case IncomingBridgeMessageType::openAttachment:
        if (const auto decoded = decodePayload<OpenAttachmentPayload>(payload))
            delegate->editorBridgeOpenAttachment(this, *decoded);
        else
            failed();
        return;
    case IncomingBridgeMessageType::error: {
        // The page's error is always delivered, even when its payload cannot be read, with a fixed
        // fallback text.
        const auto decoded = decodePayload<BridgeErrorPayload>(payload);
        delegate->editorBridgeDidReportError(this, decoded ? decoded->message
                                                           : QStringLiteral("unknown error"));
        return;
    }
    }
}

quint64 EditorBridge::loadDocument(const EditorDocument &document)
{
    // The number is incremented before use, so the first document loaded here is 1, while 0 stays
    // with the page's first document.
    const quint64 number = ++m_loadNumber;
    const QString numberArgument = QStringLiteral(", ") + QString::number(number);
    QString json;
    // The JSON text is spliced in as it stands, because JSON text is a valid script expression.
    try {
        // The writer emits valid UTF-8 only (lone surrogates become U+FFFD).
        json = QString::fromUtf8(document.jsonData());
    } catch (const MossleafError &error) {
        // The page is sent loadDocument(null, n) so it clears itself. The error is then reported,
        // and the number is still returned.
        evaluateScript(scriptGuard + QStringLiteral("loadDocument(null") + numberArgument +
                       QStringLiteral(");"));
        reportError(error.message());
        return number;
    }
    evaluateScript(scriptGuard + QStringLiteral("loadDocument(") + json + numberArgument +
                   QStringLiteral(");"));
    return number;
}

void EditorBridge::applyCommand(const QString &name, const std::optional<QVariantMap> &args,
                                ScriptResultHandler onResult)
{
    // The name becomes an escaped string literal. For example, ("bold", no args) gives
    // ...applyCommand("bold", null);.
    evaluateScript(scriptGuard + QStringLiteral("applyCommand(") + stringLiteral(name) +
                       QStringLiteral(", ") + argumentsScript(args) + QStringLiteral(");"),
                   std::move(onResult));
}

void EditorBridge::setTheme(bool isDark)
{
    // The theme is passed as an object literal, for example setTheme({ isDark: true }).
    evaluateScript(scriptGuard + QStringLiteral("setTheme({ isDark: ") + scriptWord(isDark) +
                   QStringLiteral(" });"));
}

void EditorBridge::setEditable(bool editable)
{
    evaluateScript(scriptGuard + QStringLiteral("setEditable(") + scriptWord(editable) +
                   QStringLiteral(");"));
}

void EditorBridge::focusEditor()
{
    evaluateScript(scriptGuard + QStringLiteral("focusEditor();"));
}

void EditorBridge::showWholeDocument(ScriptResultHandler onResult)
{
    evaluateScript(scriptGuard + QStringLiteral("showWholeDocument();"), std::move(onResult));
}

void EditorBridge::takePendingChange(ScriptResultHandler onResult)
{
    evaluateScript(scriptGuard + QStringLiteral("takePendingChange();"), std::move(onResult));
}

void EditorBridge::reportError(const QString &message)
{
    // With no delegate attached, the report is dropped.
    if (m_delegate)
        m_delegate->editorBridgeDidReportError(this, message);
}

void EditorBridge::whenChangesReceived(int count, std::function<void()> action)
{
    // The waiter is queued first and then checked at once. With 2 changes received, a count of 2
    // or less runs immediately, before this call returns.
    m_changeWaiters.push_back({count, std::move(action)});
    runDueWaiters();
}

void EditorBridge::stopWaitingForChanges()
{
    // Each action is moved out and erased before it runs, so an action can add or remove waiters
    // without breaking the loop. Waiters added during the loop are run too.
    while (!m_changeWaiters.empty()) {
        const std::function<void()> action = std::move(m_changeWaiters.front().action);
        m_changeWaiters.erase(m_changeWaiters.begin());
        action();
    }
}

void EditorBridge::runDueWaiters()
{
    // An action may hand over a change itself, and so make later waiters due.
    for (;;) {
        // The search restarts from the front after every action, because the action may have
        // changed the list. Due waiters run in the order they were added.
        const auto due = std::find_if(
            m_changeWaiters.begin(), m_changeWaiters.end(),
            [this](const ChangeWaiter &waiter) { return waiter.count <= m_receivedChanges; });
        if (due == m_changeWaiters.end())
            return;
        const std::function<void()> action = std::move(due->action);
        m_changeWaiters.erase(due);
        action();
    }
}

void EditorBridge::evaluateScript(const QString &script, ScriptResultHandler onResult)
{
    // With no evaluator, the script is dropped and onResult is never called.
    if (m_evaluator)
        m_evaluator(script, std::move(onResult));
}

} // namespace mossleaf
