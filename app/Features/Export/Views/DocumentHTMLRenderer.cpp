/*
 * Runs a hidden, read-only editor page to turn a document into body HTML, delivered through a
 * single-use promise. The document is encoded to JSON scripts off the GUI thread while the page
 * loads. render starts once both the scripts and the page's "ready" have arrived, in either order.
 * Scripts go out one per event-loop turn, then a read-out and a "ready" marker. The result is
 * published only after both have returned. The first of success, failure, timeout or destruction
 * settles the promise, and later outcomes are ignored.
 */
#include "Features/Export/Views/DocumentHTMLRenderer.h"

#include "Document/EditorDocument.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Foundation/MossleafError.h"
#include "Storage/AppError.h"

#include <QException>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(exportRendererLog, "com.mossleaf.app.export")

const QString readOutScript = QStringLiteral("document.getElementById('editor-root').innerHTML");

// A JavaScript string literal of the text; the text holds no unpaired surrogate.
QString stringLiteral(QStringView text)
{
    QString literal = QStringLiteral("\"");
    literal.reserve(text.size() + text.size() / 8 + 2);
    for (const QChar c : text) {
        // Quote and backslash are escaped with a backslash.
        if (c == u'"' || c == u'\\')
            literal += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c == u'\u2028' || c == u'\u2029')
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            literal += c;
    }
    return literal + QLatin1Char('"');
}

// The page's document-loading call, cut into scripts small enough that sending one does not
// hold up the GUI thread (WebEngine hands scripts over on it): the JSON text arrives in pieces
// and is loaded by the last script.
QStringList loadScripts(const EditorDocument &document)
{
    // Pieces are measured in UTF-16 units.
    constexpr qsizetype pieceLength = 32 * 1024;
    const QString json = QString::fromUtf8(document.jsonData());
    QStringList scripts{QStringLiteral("window.__mossleafExport = [];")};
    for (qsizetype start = 0; start < json.size();) {
        qsizetype length = std::min(pieceLength, json.size() - start);
        // A piece never ends on a high surrogate unless it is the last. Its low surrogate moves to
        // the next piece, so no literal holds half a pair.
        if (start + length < json.size() && json.at(start + length - 1).isHighSurrogate())
            --length;
        scripts << QStringLiteral("window.__mossleafExport.push(") +
                       stringLiteral(QStringView(json).sliced(start, length)) +
                       QStringLiteral(");");
        start += length;
    }
    // The final script joins the pieces, parses them as JSON, loads the result and deletes the
    // temporary array.
    scripts << QStringLiteral("window.MossleafBridge && window.MossleafBridge.loadDocument("
                              "JSON.parse(window.__mossleafExport.join(''))); "
                              "delete window.__mossleafExport;");
    return scripts;
}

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
    // Read-only mode is requested at once and again on "ready".
    m_controller->setEditable(false);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("the page did not render in time")); });
    // The promise starts now, so a future taken at any later point is already running.
    m_promise.start();
}

DocumentHTMLRenderer::~DocumentHTMLRenderer()
{
    // The delegate is cleared first so that the page cannot call back into a half-destroyed
    // object. A future still pending is failed rather than left open.
    m_controller->setDelegate(nullptr);
    if (!m_isFinished)
        fail(QStringLiteral("the renderer went away"));
}

QFuture<QString> DocumentHTMLRenderer::renderBodyHTML(const EditorDocument &document, bool isDark)
{
    // An error the page reported before this call is held in m_pageError and turned into the
    // failure here.
    m_isCalled = true;
    m_isDark = isDark;
    // The first deadline covers page load and encoding together.
    m_deadline.start(m_timeLimit);
    if (m_pageError) {
        fail(*m_pageError);
        return m_promise.future();
    }
    // Encoding a large note takes longer than the GUI thread may stall; it runs while the page
    // loads.
    QtConcurrent::run([document] { return loadScripts(document); })
        .onFailed([](const QUnhandledException &wrapped) -> QStringList {
            // The encoder's own exception is rethrown, so the try block below sees it as a
            // std::exception.
            std::rethrow_exception(wrapped.exception());
        })
        .then(this, [this](QFuture<QStringList> scripts) {
            try {
                m_loadScripts = scripts.result();
            } catch (const std::exception &error) {
                fail(MossleafError::messageOf(error));
                return;
            }
            // Whichever of encoding and "ready" finishes second starts the render.
            if (m_isReady)
                render();
        });
    return m_promise.future();
}

void DocumentHTMLRenderer::editorBridgeDidBecomeReady(EditorBridge *)
{
    if (m_isReady) {
        // A second "ready" is the marker posted after the read-out. It counts only while a render
        // is in flight.
        if (m_isRendering) {
            m_markerArrived = true;
            finishRendering();
        }
        return;
    }
    m_isReady = true;
    // Calls made before "ready" never reached the page.
    m_controller->setEditable(false);
    if (m_loadScripts)
        render();
}

void DocumentHTMLRenderer::editorBridgeDidReportError(EditorBridge *, const QString &message)
{
    // The error is kept, so a later renderBodyHTML still fails even if it arrives before any call.
    m_pageError = message;
    if (m_isCalled)
        fail(message);
}

void DocumentHTMLRenderer::render()
{
    // This guard makes render run at most once, even if both triggers fire.
    if (m_isRendering || m_isFinished)
        return;
    m_isRendering = true;
    // The page now gets its full time again: a large note takes a while to lay out.
    m_deadline.start(m_timeLimit);
    m_controller->setTheme(m_isDark);
    sendNextScript();
}

void DocumentHTMLRenderer::sendNextScript()
{
    if (m_isFinished)
        return;
    QWebEnginePage *page = m_controller->page();
    if (!m_loadScripts->isEmpty()) {
        // Each piece is passed to the page in order with no result callback; only the read-out
        // below returns a value.
        page->runJavaScript(m_loadScripts->takeFirst());
        // One piece per turn of the event loop.
        QTimer::singleShot(0, this, &DocumentHTMLRenderer::sendNextScript);
        return;
    }
    // The read-out is queued after the last load script, and the marker after the read-out. When
    // the marker's "ready" arrives, any error from loading has already been delivered.
    page->runJavaScript(readOutScript,
                        [self = QPointer<DocumentHTMLRenderer>(this)](const QVariant &result) {
                            // The callback can outlive the renderer; the guarded pointer turns it
                            // into a no-op.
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
    // A missing editor root or a script failure yields a non-string result, which fails the
    // render.
    if (m_readOut->typeId() != QMetaType::QString)
        fail(QStringLiteral("no text read out"));
    else
        succeed(m_readOut->toString());
}

void DocumentHTMLRenderer::succeed(const QString &html)
{
    // Success and failure both set m_isFinished, so only the first outcome reaches the promise.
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
    // Callers see only the generic HTML export error; the detailed reason goes to the log.
    m_promise.setException(std::make_exception_ptr(AppError::exportFailed(QStringLiteral("HTML"))));
    m_promise.finish();
}

} // namespace mossleaf
