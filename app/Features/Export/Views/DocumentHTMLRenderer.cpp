#include "Features/Export/Views/DocumentHTMLRenderer.h"

#include "Features/Editor/WebView/RichEditorController.h"
#include "Storage/AppError.h"

#include <QLoggingCategory>
#include <QPointer>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(exportRendererLog, "com.mossleaf.app.export")

const QString readOutScript = QStringLiteral("document.getElementById('editor-root').innerHTML");
// Posted through the channel behind whatever the page posted before; a repeated "ready"
// changes nothing else.
const QString markerScript = QStringLiteral(
    "window.webkit.messageHandlers.mossleafBridge.postMessage({ type: 'ready', payload: {} })");

} // namespace

DocumentHTMLRenderer::DocumentHTMLRenderer(std::chrono::milliseconds timeLimit, QObject *parent)
    : DocumentHTMLRenderer(std::make_unique<RichEditorController>(), timeLimit, parent)
{
}

DocumentHTMLRenderer::DocumentHTMLRenderer(std::unique_ptr<RichEditorController> controller,
                                           std::chrono::milliseconds timeLimit, QObject *parent)
    : BodyHTMLRenderer(parent), m_controller(std::move(controller)), m_timeLimit(timeLimit)
{
    m_controller->setDelegate(this);
    m_controller->setEditable(false);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("the page did not render in time")); });
    m_promise.start();
}

DocumentHTMLRenderer::~DocumentHTMLRenderer()
{
    m_controller->setDelegate(nullptr);
    if (!m_isFinished)
        fail(QStringLiteral("the renderer went away"));
}

QFuture<QString> DocumentHTMLRenderer::renderBodyHTML(const EditorDocument &document, bool isDark)
{
    m_document = document;
    m_isDark = isDark;
    m_deadline.start(m_timeLimit);
    if (m_pageError)
        fail(*m_pageError);
    else if (m_isReady)
        render();
    return m_promise.future();
}

void DocumentHTMLRenderer::editorBridgeDidBecomeReady(EditorBridge *)
{
    if (m_isReady) {
        if (m_isRendering) {
            m_markerArrived = true;
            finishRendering();
        }
        return;
    }
    m_isReady = true;
    // Calls made before "ready" never reached the page.
    m_controller->setEditable(false);
    if (m_document && !m_isFinished)
        render();
}

void DocumentHTMLRenderer::editorBridgeDidReportError(EditorBridge *, const QString &message)
{
    m_pageError = message;
    if (m_document)
        fail(message);
}

void DocumentHTMLRenderer::render()
{
    if (m_isRendering)
        return;
    m_isRendering = true;
    m_controller->setTheme(m_isDark);
    m_controller->load(*m_document);
    QWebEnginePage *page = m_controller->page();
    page->runJavaScript(readOutScript,
                        [self = QPointer<DocumentHTMLRenderer>(this)](const QVariant &result) {
                            if (!self)
                                return;
                            self->m_readOut = result;
                            self->finishRendering();
                        });
    page->runJavaScript(markerScript);
}

void DocumentHTMLRenderer::finishRendering()
{
    if (!m_readOut || !m_markerArrived)
        return;
    if (m_readOut->typeId() != QMetaType::QString)
        fail(QStringLiteral("no text read out"));
    else
        succeed(m_readOut->toString());
}

void DocumentHTMLRenderer::succeed(const QString &html)
{
    if (m_isFinished)
        return;
    m_isFinished = true;
    m_deadline.stop();
    m_promise.addResult(html);
    m_promise.finish();
}

void DocumentHTMLRenderer::fail(const QString &reason)
{
    if (m_isFinished)
        return;
    qCWarning(exportRendererLog) << "export page failed:" << reason;
    m_isFinished = true;
    m_deadline.stop();
    m_promise.setException(std::make_exception_ptr(AppError::exportFailed(QStringLiteral("HTML"))));
    m_promise.finish();
}

} // namespace mossleaf
