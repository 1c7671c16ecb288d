/*
 * Checks that `DocumentHTMLRenderer` renders a document to body HTML on a real hidden editor page,
 * and that it fails with the HTML export error when the page never becomes ready, its process dies
 * or it refuses the document. `Rendering` builds a `RichEditorController` and can inject a fixture
 * script at document creation. It hands the controller to the renderer and keeps a raw pointer for
 * reading the page. The recorder fixture wraps the page's bridge so the order of bridge calls can
 * be read back after a render.
 */
#include "Features/Export/Views/DocumentHTMLRenderer.h"
#include "DocumentBuilders.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "PageScript.h"
#include "QtPrinters.h"
#include "Storage/AppError.h"
#include "WaitFor.h"

#include <QElapsedTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace mossleaf {
namespace {

using namespace std::chrono_literals;

// Wraps the page's bridge so that the order of the calls it receives can be read back.
const char recorderScript[] = R"JS(
(function () {
  window.__calls = [];
  let bridge;
  Object.defineProperty(window, 'MossleafBridge', {
    configurable: true,
    get() { return bridge; },
    set(value) {
      const wrapped = {};
      for (const name of Object.keys(value)) {
        wrapped[name] = (...args) => { window.__calls.push(name); return value[name](...args); };
      }
      bridge = Object.freeze(wrapped);
    },
  });
})();
)JS";

// The page's script stops before it posts "ready".
const char neverReadyScript[] = R"JS(
Object.defineProperty(window, 'MossleafBridge', { set() { throw new Error('fixture'); } });
)JS";

EditorDocument sample()
{
    // The `<b>` and `&` in the body check that text is escaped in the HTML.
    return EditorDocument({block("heading", {textRun("내보내기 제목")}, {{"level", 2}}),
                           paragraph(QStringLiteral("본문 <b> & 끝"))});
}

// A renderer over its own hidden editor; the test keeps a look at the editor's page.
struct Rendering
{
    explicit Rendering(std::chrono::milliseconds limit = 20s, const char *fixture = nullptr)
    {
        // The renderer takes ownership below, so `controller` stays valid only as long as the
        // renderer lives.
        auto owned = std::make_unique<RichEditorController>();
        controller = owned.get();
        if (fixture) {
            QWebEngineScript script;
            // Injected at document creation in the main world, the fixture runs before the page's
            // own scripts can assign the bridge.
            script.setInjectionPoint(QWebEngineScript::DocumentCreation);
            script.setWorldId(QWebEngineScript::MainWorld);
            script.setSourceCode(QString::fromUtf8(fixture));
            controller->page()->scripts().insert(script);
        }
        renderer = new DocumentHTMLRenderer(std::move(owned), limit);
    }
    // Deleting the renderer also ends the controller it owns.
    ~Rendering() { delete renderer; }

    QFuture<QString> render(const EditorDocument &document, bool isDark = false)
    {
        // The clock starts before the call, so elapsed time covers the whole render, including any
        // wait for the page.
        clock.start();
        future = renderer->renderBodyHTML(document, isDark);
        waitFor([&] { return future.isFinished(); }, 40000);
        return future;
    }

    std::optional<AppError> failure()
    {
        try {
            // A `QFuture` rethrows the exception stored in it here, which is how a render failure
            // comes back as an `AppError`.
            future.waitForFinished();
        } catch (const AppError &error) {
            return error;
        }
        return std::nullopt;
    }

    RichEditorController *controller = nullptr;
    DocumentHTMLRenderer *renderer = nullptr;
    QFuture<QString> future;
    QElapsedTimer clock;
};

TEST(DocumentHTMLRendererTest, RendersOnTheRealPageWhenCalledAtOnce)
{
    Rendering rendering;
    // The render is asked for right after construction, before the page has had time to get ready.
    const QString html = rendering.render(sample()).result();
    EXPECT_TRUE(html.contains(QStringLiteral("ProseMirror"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>내보내기 제목</h2>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("본문 &lt;b&gt; &amp; 끝"))) << html.toStdString();
    // The rendered body is marked non-editable.
    EXPECT_TRUE(html.contains(QStringLiteral("contenteditable=\"false\""))) << html.toStdString();
}

TEST(DocumentHTMLRendererTest, ReadyBeforeTheCallSetsThemeThenLoadsThenReads)
{
    Rendering rendering(20s, recorderScript);
    QWebEnginePage *page = rendering.controller->page();
    ASSERT_TRUE(waitFor(
        [&] { return runScript(page, QStringLiteral("typeof window.MossleafBridge")) == "object"; },
        20000));
    // A condition that never holds turns this into a 200 ms pause that still processes events, so
    // the page settles fully before the call.
    waitFor([] { return false; }, 200);

    const QString html = rendering.render(sample(), true).result();
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>내보내기 제목</h2>")));
    const QStringList calls = runScript(page, QStringLiteral("window.__calls"))->toStringList();
    ASSERT_GE(calls.size(), 2);
    // The last two bridge calls must be the theme first, then the document, with the document
    // loaded just once.
    EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"setTheme", "loadDocument"}));
    EXPECT_EQ(calls.count(QStringLiteral("loadDocument")), 1);
    EXPECT_EQ(
        runScript(page, QStringLiteral("document.documentElement.classList.contains('dark')")),
        QVariant(true));
}

TEST(DocumentHTMLRendererTest, APageThatNeverGetsReadyFailsAtTheLimit)
{
    Rendering rendering(400ms, neverReadyScript);
    rendering.render(sample());
    EXPECT_EQ(rendering.failure(), AppError::exportFailed(QStringLiteral("HTML")));
    // The failure comes no sooner than the 400 ms limit and long before the 40 s wait would end.
    EXPECT_GE(rendering.clock.elapsed(), 400);
    EXPECT_LT(rendering.clock.elapsed(), 10000);
}

TEST(DocumentHTMLRendererTest, ALostPageProcessFailsAtOnce)
{
    Rendering rendering(30s);
    QWebEnginePage *page = rendering.controller->page();
    ASSERT_TRUE(waitFor([&] { return page->renderProcessPid() > 0; }, 20000));
    rendering.clock.start();
    rendering.future = rendering.renderer->renderBodyHTML(sample(), false);
    ::kill(pid_t(page->renderProcessPid()), SIGKILL);
    waitFor([&] { return rendering.future.isFinished(); }, 40000);
    EXPECT_EQ(rendering.failure(), AppError::exportFailed(QStringLiteral("HTML")));
    // The limit is 30 s, so failing within 20 s shows the lost process is noticed directly, not
    // through the timeout.
    EXPECT_LT(rendering.clock.elapsed(), 20000);
}

TEST(DocumentHTMLRendererTest, ADocumentThePageCannotTakeFails)
{
    const EditorDocument unknownNode({block("noSuchNode", {paragraph(QStringLiteral("x"))})});
    // JSON has no NaN, so this attribute cannot be encoded for the page.
    const EditorDocument unencodable({block("paragraph", {}, {{"x", std::nan("")}})});
    for (const EditorDocument &document : {unknownNode, unencodable}) {
        // A fresh renderer for each document keeps one failure from affecting the next.
        Rendering rendering;
        rendering.render(document);
        EXPECT_EQ(rendering.failure(), AppError::exportFailed(QStringLiteral("HTML")));
    }
}

} // namespace
} // namespace mossleaf
