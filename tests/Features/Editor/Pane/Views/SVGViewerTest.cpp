/*
 * Tests the SVG viewer widget and the web view that renders its drawing. A fixture builds an
 * SVGViewer whose import callback appends each imported text to a list and whose file dialogs are
 * ScriptedDialogs, so the buttons can be clicked without real dialogs. Error alerts are found by
 * their object name. The render test loads markup into a shown SVGRenderView, waits for
 * loadFinished, and queries the page with runJavaScript to check that scripts, links and images
 * have no effect.
 */
#include "Features/Editor/Pane/Views/SVGViewer.h"
#include "Features/Editor/Pane/Views/SVGFileDialogs.h"
#include "Features/Editor/Pane/Views/SVGRenderView.h"
#include "Features/Editor/Pane/Views/SVGWebPage.h"
#include "QtPrinters.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineScript>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Answers the file dialogs with prepared paths; nothing stands for a cancelled dialog.
class ScriptedDialogs : public SVGFileDialogs
{
public:
    // Either path may be nullopt, and each call returns the same stored answer, so repeated clicks
    // see the same path.
    ScriptedDialogs(std::optional<QString> open, std::optional<QString> save)
        : m_open(std::move(open)), m_save(std::move(save))
    {
    }
    std::optional<QString> openPath(QWidget *) override { return m_open; }
    std::optional<QString> savePath(QWidget *) override { return m_save; }

private:
    std::optional<QString> m_open;
    std::optional<QString> m_save;
};

struct ViewerFixture
{
    ViewerFixture(std::optional<QString> open = std::nullopt,
                  std::optional<QString> save = std::nullopt)
        : viewer([this](const QString &text) { imported.append(text); },
                 std::make_unique<ScriptedDialogs>(std::move(open), std::move(save)))
    {
        viewer.resize(480, 360);
    }

    // Returns nullptr until the viewer has raised an error alert; findChild searches all
    // descendants for that object name.
    QMessageBox *alert() const { return viewer.findChild<QMessageBox *>("svgErrorAlert"); }

    // Declared before viewer, so the list is built before the callback that captures it and is
    // destroyed after the viewer.
    QStringList imported;
    SVGViewer viewer;
};

TEST(SVGViewerTest, ShowsTheEmptyStateOrTheDrawing)
{
    ViewerFixture fixture;
    SVGViewer &viewer = fixture.viewer;
    EXPECT_EQ(viewer.importButton()->text(), "SVG 불러오기");
    EXPECT_EQ(viewer.exportButton()->text(), "SVG로 저장");
    EXPECT_TRUE(viewer.importButton()->isEnabled());
    EXPECT_FALSE(viewer.exportButton()->isEnabled());
    EXPECT_EQ(viewer.renderView(), nullptr);
    EXPECT_EQ(viewer.emptyView()->text(),
              "SVG 파일을 불러오세요\n\n위의 \"SVG 불러오기\"로 .svg 파일을 열면 여기 보여줘요.");

    // A single space already counts as a drawing. Only the empty string brings back the empty
    // state, so the text is not trimmed.
    viewer.setSvgText(" ");
    EXPECT_TRUE(viewer.exportButton()->isEnabled());
    ASSERT_NE(viewer.renderView(), nullptr);
    // Clearing the text makes renderView() return nullptr again and disables export.
    viewer.setSvgText("");
    EXPECT_EQ(viewer.renderView(), nullptr);
    EXPECT_FALSE(viewer.exportButton()->isEnabled());
}

TEST(SVGViewerTest, ImportsAndExportsThroughTheDialogs)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.svg");
    const QString bad = dir.filePath("bad.svg");
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(svg);
        QFile invalid(bad);
        ASSERT_TRUE(invalid.open(QIODevice::WriteOnly));
        invalid.write("<svg>\xff</svg>");
    }

    // With no scripted paths, both dialogs answer as cancelled. Neither click imports, writes or
    // alerts, even though a loaded drawing has enabled export.
    ViewerFixture cancelled;
    cancelled.viewer.setSvgText("<svg/>");
    cancelled.viewer.importButton()->click();
    cancelled.viewer.exportButton()->click();
    EXPECT_TRUE(cancelled.imported.isEmpty());
    EXPECT_EQ(cancelled.alert(), nullptr);

    ViewerFixture importing(good);
    importing.viewer.importButton()->click();
    // The callback receives the whole file decoded as UTF-8, with the XML declaration, exactly
    // once.
    EXPECT_EQ(importing.imported, QStringList{QString::fromUtf8(svg)});
    EXPECT_EQ(importing.alert(), nullptr);

    // A file with a byte that the import cannot read reaches no callback and raises an alert
    // instead. The plain text format keeps the message from being read as rich text.
    ViewerFixture failing(bad);
    failing.viewer.importButton()->click();
    EXPECT_TRUE(failing.imported.isEmpty());
    ASSERT_NE(failing.alert(), nullptr);
    EXPECT_EQ(failing.alert()->windowTitle(), "오류");
    EXPECT_EQ(failing.alert()->textFormat(), Qt::PlainText);
    // Only the prefix is fixed, because the reason for the failure follows it.
    EXPECT_TRUE(failing.alert()->text().startsWith("SVG를 불러오지 못했습니다: "));

    // A non-ASCII file name checks that the chosen path is used as given.
    const QString target = dir.filePath("다이어그램.svg");
    ViewerFixture exporting(std::nullopt, target);
    exporting.viewer.setSvgText("<svg>한</svg>");
    exporting.viewer.exportButton()->click();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file must hold exactly these bytes, so export adds nothing before or after the text.
    EXPECT_EQ(written.readAll(), QByteArray("<svg>\xed\x95\x9c</svg>"));
    EXPECT_EQ(exporting.alert(), nullptr);
}

// Loads a drawing into a shown render view and waits for the load to end.
bool showDrawing(SVGRenderView &view, const QString &svg)
{
    // The connection is made before setSvgText so that a load finishing during the call is not
    // missed. It is removed afterwards so that later loads cannot write to this stack variable.
    bool finished = false;
    const QMetaObject::Connection connection =
        QObject::connect(&view, &QWebEngineView::loadFinished, [&] { finished = true; });
    view.setSvgText(svg);
    // Returns false if no load finishes within 20 seconds.
    const bool done = waitFor([&] { return finished; }, 20000);
    QObject::disconnect(connection);
    return done;
}

// Runs the script in the application world, apart from the page's own scripts, and waits for the
// callback. If waitFor gives up, the returned QVariant stays invalid.
QVariant evaluate(SVGRenderView &view, const QString &script)
{
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                               [&](const QVariant &value) {
                                   result = value;
                                   done = true;
                               });
    waitFor([&] { return done; });
    return result;
}

TEST(SVGViewerTest, RendersTheDrawingInertly)
{
    // Any fetch of the link or of a remote image from this local server shows up as a nonzero
    // connection count.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        // Deleting the pending socket closes the connection at once.
        delete server.nextPendingConnection();
    });
    QTemporaryDir dir;
    // An empty local file gives the drawing a file URL to reference.
    const QString secret = dir.filePath("secret.png");
    QFile(secret).open(QIODevice::WriteOnly);
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    SVGRenderView view;
    view.resize(300, 200);
    view.show();
    // Markup after the closing svg tag adds an HTML img and a second script, so content outside
    // the drawing is covered too.
    const QString svg =
        QStringLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"300\" height=\"200\">"
            "<a href=\"%1link\"><rect id=\"r\" width=\"300\" height=\"200\" fill=\"red\"/></a>"
            "<image href=\"%1image.png\" width=\"10\" height=\"10\"/>"
            "<image href=\"%2\" width=\"10\" height=\"10\"/>"
            "<script>document.title = 'ran';</script></svg>"
            "<img src=\"%1img.png\"><script>document.title = 'ran';</script>")
            .arg(remote, QUrl::fromLocalFile(secret).toString());
    ASSERT_TRUE(showDrawing(view, svg));
    const QUrl shown = view.url();

    // The drawing is painted.
    ASSERT_TRUE(waitFor([&] {
        const QImage image = view.grab().toImage();
        return image.pixelColor(150, 100) == QColor(Qt::red);
    }));
    // The title stays unchanged only if neither script ran, and exactly one svg element must
    // exist.
    EXPECT_NE(evaluate(view, "document.title").toString(), "ran");
    EXPECT_EQ(evaluate(view, "document.querySelectorAll('svg').length").toInt(), 1);

    // A click on the link goes nowhere.
    QWidget *surface = view.focusProxy() ? view.focusProxy() : &view;
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(150, 100));
    // A second's wait gives any navigation or fetch time to start before the URL and the counter
    // are checked.
    QTest::qWait(1000);
    EXPECT_EQ(view.url(), shown);
    EXPECT_EQ(connections, 0);
    // A natural width of zero means the img never loaded.
    EXPECT_EQ(evaluate(view, "document.querySelector('img').naturalWidth").toInt(), 0);

    // Showing the same text again does not reload; a new text does.
    bool reloaded = false;
    QObject::connect(&view, &QWebEngineView::loadStarted, [&] { reloaded = true; });
    // Passing back svgText() must start no load, which the loadStarted flag would catch during the
    // 200 ms wait.
    view.setSvgText(view.svgText());
    QTest::qWait(200);
    EXPECT_FALSE(reloaded);
    ASSERT_TRUE(showDrawing(view, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    // A different text loads under a different URL.
    EXPECT_NE(view.url(), shown);
}

} // namespace
} // namespace mossleaf
