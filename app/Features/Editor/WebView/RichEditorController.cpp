#include "Features/Editor/WebView/RichEditorController.h"

#include "Features/Editor/Bridge/EditorBridge.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/WebView/EditorBridgeEndpoint.h"
#include "Features/Editor/WebView/EditorWebPage.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "Features/Editor/WebView/WebEditorResources.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(editorControllerLog, "com.mossleaf.app.editor")

// Offers the page the handler it posts to, on top of the web channel; messages posted before
// the channel is up wait in order.
const char handlerScript[] = R"JS(
(function () {
  'use strict';
  var queue = [];
  var endpoint = null;
  var handler = Object.freeze({
    postMessage: function (message) {
      if (endpoint) endpoint.postMessage(message);
      else queue.push(message);
    }
  });
  window.webkit = Object.freeze({ messageHandlers: Object.freeze({ mossleafBridge: handler }) });
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) {
      setTimeout(connect, 0);
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      endpoint = channel.objects.mossleafBridge;
      var waiting = queue;
      queue = [];
      waiting.forEach(function (message) { endpoint.postMessage(message); });
    });
  }
  connect();
})();
)JS";

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The result of MossleafBridge.takePendingChange(): the number of changes the page handed out
// before the taken one, and the taken docChanged payload's JSON text, if any.
struct TakenChange
{
    int changesBefore = 0;
    std::optional<QString> change;
};

std::optional<TakenChange> takenChange(const QVariant &result)
{
    if (result.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap object = result.toMap();
    const QVariant changesBefore = object.value(QStringLiteral("changesBefore"));
    // The page's whole numbers arrive as Int, or as Double once past the Int range.
    if (changesBefore.typeId() != QMetaType::Int && changesBefore.typeId() != QMetaType::Double)
        return std::nullopt;
    const QVariant change = object.value(QStringLiteral("change"));
    if (change.typeId() != QMetaType::QString)
        return TakenChange{changesBefore.toInt(), std::nullopt};
    return TakenChange{changesBefore.toInt(), change.toString()};
}

int replacementCount(const QVariant &result)
{
    bool ok = false;
    const double count = result.toDouble(&ok);
    if (!ok || result.typeId() == QMetaType::Bool || result.typeId() == QMetaType::QString ||
        count < 0)
        return 0;
    return static_cast<int>(count);
}

} // namespace

RichEditorController::RichEditorController(QObject *parent)
    : QObject(parent), m_bridge(std::make_unique<EditorBridge>())
{
    // A profile without a storage name is off the record: nothing is shared between
    // controllers and nothing outlives this one.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);

    const std::optional<QUrl> indexUrl = WebEditorResources::indexUrl();
    m_page = new EditorWebPage(m_profile, indexUrl.value_or(QUrl()), this);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);

    const bool channelReady = installChannel();

    m_bridge->setScriptEvaluator(
        [page = QPointer<QWebEnginePage>(m_page), alive = std::weak_ptr<bool>(m_alive)](
            const QString &script, EditorBridge::ScriptResultHandler onResult) {
            if (!page)
                return;
            if (!onResult) {
                page->runJavaScript(script);
                return;
            }
            page->runJavaScript(script, [alive, onResult](const QVariant &result) {
                const std::shared_ptr<bool> living = alive.lock();
                if (living && *living)
                    onResult(result);
            });
        });

    m_view = new RichEditorWebView;
    m_view->setPage(m_page);

    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_pageRunning = true; });
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this, indexUrl](const QWebEngineLoadingInfo &info) {
                // Refused navigations elsewhere end as failed loads of their own address; only
                // the page's own failure leaves the pane without an editor.
                // A load cut short by the page's process ending is reported as that ending.
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && m_pageRunning &&
                    indexUrl && info.url().adjusted(QUrl::RemoveFragment) == *indexUrl) {
                    qCWarning(editorControllerLog)
                        << "editor page failed to load:" << info.errorString();
                    report(QStringLiteral("편집기 페이지를 불러올 수 없습니다."));
                }
            });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            &RichEditorController::pageGone);

    if (indexUrl && channelReady) {
        m_pageUrl = indexUrl;
        m_page->load(*indexUrl);
    } else {
        report(QStringLiteral("WebEditor 리소스를 찾을 수 없습니다 (앱 번들 손상 가능성)."));
    }
}

RichEditorController::~RichEditorController()
{
    *m_alive = false;
    m_bridge->setDelegate(nullptr);
    m_bridge->setScriptEvaluator({});
    delete m_view.data();
    // The page must go before its profile.
    delete m_page;
}

bool RichEditorController::installChannel()
{
    // The page can post nothing without the channel's own script, which Qt builds in.
    const QString channelScript = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channelScript.isEmpty())
        return false;

    auto *channel = new QWebChannel(m_page);
    channel->registerObject(EditorBridge::handlerName,
                            new EditorBridgeEndpoint(m_bridge.get(), channel));
    m_page->setWebChannel(channel);

    QWebEngineScript script;
    script.setName(QStringLiteral("mossleafBridge"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(channelScript + QString::fromUtf8(handlerScript));
    m_page->scripts().insert(script);
    return true;
}

QWebEnginePage *RichEditorController::page() const
{
    return m_page;
}

RichEditorWebView *RichEditorController::webView()
{
    if (!m_view) {
        m_view = new RichEditorWebView;
        m_view->setPage(m_page);
    }
    return m_view;
}

EditorBridgeDelegate *RichEditorController::delegate() const
{
    return m_bridge->delegate();
}

void RichEditorController::setDelegate(EditorBridgeDelegate *delegate)
{
    m_bridge->setDelegate(delegate);
    // The owner attaches itself only after construction; a failure found while constructing
    // reaches it then, once its own construction is over.
    if (delegate && m_pendingError)
        QTimer::singleShot(0, this, &RichEditorController::deliverPendingError);
}

void RichEditorController::report(const QString &message)
{
    if (m_bridge->delegate())
        m_bridge->reportError(message);
    else
        m_pendingError = message;
}

void RichEditorController::deliverPendingError()
{
    if (!m_pendingError || !m_bridge->delegate())
        return;
    const QString message = *m_pendingError;
    m_pendingError.reset();
    m_bridge->reportError(message);
}

quint64 RichEditorController::load(const EditorDocument &document)
{
    return m_bridge->loadDocument(document);
}

void RichEditorController::applyCommand(const QString &name, const std::optional<QVariantMap> &args)
{
    m_bridge->applyCommand(name, args);
}

void RichEditorController::setTheme(bool isDark)
{
    m_bridge->setTheme(isDark);
}

void RichEditorController::setEditable(bool editable)
{
    m_bridge->setEditable(editable);
}

void RichEditorController::focusEditor()
{
    m_bridge->focusEditor();
}

void RichEditorController::reload()
{
    if (m_pageUrl)
        m_page->load(*m_pageUrl);
}

void RichEditorController::setPageZoom(double zoom)
{
    m_page->setZoomFactor(zoom);
}

void RichEditorController::find(const QString &text, bool backwards, bool caseSensitive,
                                std::function<void(bool matchFound)> completion)
{
    if (text.isEmpty())
        return;
    QWebEnginePage::FindFlags flags;
    if (backwards)
        flags |= QWebEnginePage::FindBackward;
    if (caseSensitive)
        flags |= QWebEnginePage::FindCaseSensitively;
    // The web view searches what is laid out, and a long note lays out only what is near the
    // view. The script's answer arrives only while this controller lives.
    m_bridge->showWholeDocument(
        [this, text, flags, completion = std::move(completion)](const QVariant &) {
            m_page->findText(text, flags,
                             [alive = std::weak_ptr<bool>(m_alive),
                              completion](const QWebEngineFindTextResult &result) {
                                 const std::shared_ptr<bool> living = alive.lock();
                                 if (living && *living && completion)
                                     completion(result.numberOfMatches() > 0);
                             });
        });
}

void RichEditorController::replaceCurrentMatch(const QString &query, const QString &replacement,
                                               bool caseSensitive,
                                               std::function<void(int replacements)> completion)
{
    replace(QStringLiteral("replaceCurrentMatch"), query, replacement, caseSensitive,
            std::move(completion));
}

void RichEditorController::replaceAll(const QString &query, const QString &replacement,
                                      bool caseSensitive,
                                      std::function<void(int replacements)> completion)
{
    replace(QStringLiteral("replaceAll"), query, replacement, caseSensitive, std::move(completion));
}

void RichEditorController::replace(const QString &command, const QString &query,
                                   const QString &replacement, bool caseSensitive,
                                   std::function<void(int replacements)> completion)
{
    const QVariantMap args{
        {QStringLiteral("query"), query},
        {QStringLiteral("replacement"), replacement},
        {QStringLiteral("caseSensitive"), caseSensitive},
    };
    EditorBridge::ScriptResultHandler onResult;
    if (completion)
        onResult = [completion = std::move(completion)](const QVariant &result) {
            completion(replacementCount(result));
        };
    m_bridge->applyCommand(command, args, std::move(onResult));
}

void RichEditorController::flushPendingChanges(std::function<void()> completion)
{
    const Completion flush = std::make_shared<std::function<void()>>(std::move(completion));
    if (!m_pageRunning) {
        finishFlush(flush);
        return;
    }
    m_flushes.append(flush);
    m_bridge->takePendingChange(
        [this, flush](const QVariant &result) { handOverTakenChange(result, flush); });
}

void RichEditorController::handOverTakenChange(const QVariant &result, const Completion &flush)
{
    const std::optional<TakenChange> taken = takenChange(result);
    if (!taken) {
        // A page that is not ready yet has nothing to report.
        finishFlush(flush);
        return;
    }
    m_bridge->whenChangesReceived(taken->changesBefore, [this, change = taken->change, flush] {
        if (change)
            m_bridge->handle(QJsonObject{{QStringLiteral("type"), QStringLiteral("docChanged")},
                                         {QStringLiteral("payload"), *change}});
        finishFlush(flush);
    });
}

void RichEditorController::finishFlush(const Completion &flush)
{
    m_flushes.removeOne(flush);
    const std::function<void()> completion = std::exchange(*flush, {});
    if (completion)
        completion();
}

void RichEditorController::pageGone(QWebEnginePage::RenderProcessTerminationStatus status,
                                    int exitCode)
{
    qCWarning(editorControllerLog)
        << "editor page process ended, status" << status << "code" << exitCode;
    m_pageRunning = false;
    m_bridge->stopWaitingForChanges();
    for (const Completion &flush : std::exchange(m_flushes, {}))
        finishFlush(flush);
    // The pane shows an empty view until the page is loaded again, and anything typed but not
    // reported is gone with it; the owner must know rather than take the blank view for the note.
    if (EditorBridgeDelegate *delegate = m_bridge->delegate())
        delegate->editorBridgeDidEndPage(m_bridge.get());
    report(QStringLiteral("편집기 페이지가 예기치 않게 종료되었습니다."));
}

} // namespace mossleaf
