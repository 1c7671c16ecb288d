/*
 * Renders the note graph in a real NoteGraph3DView on an OpenGL context and checks it through
 * framebuffer grabs and synthetic mouse events. The tests cover the context format, the sphere and
 * hover-label colours, dragging a note versus orbiting the camera, a timing printout and a window
 * screenshot. computeGraph fills the store, lets the visible model simulate, then hides it so
 * positions hold still. viewPoint projects world positions through the view's coordinator scene to
 * widget points.
 */
#include "Features/NoteGraph/Views/NoteGraph3DView.h"
#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteGraph/Views/NoteGraphWindowPresenter.h"

#include "GraphTestNotes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

// Creates the directory if needed and writes notegraph-<name>.png there.
void save(const QImage &image, const QString &name)
{
    QDir().mkpath(MOSSLEAF_SCREENSHOT_DIR);
    image.save(QStringLiteral(MOSSLEAF_SCREENSHOT_DIR "/notegraph-%1.png").arg(name));
}

class NoteGraph3DViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Seed 7 makes the layout repeatable, and the 900×700 size matches the canvas that
        // computeGraph passes to recompute.
        model->setRandomSeed(7);
        view.resize(900, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void computeGraph(int notes)
    {
        addRelatedNotes(services, notes);
        QFuture<void> done = model->recompute(900, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 20000));
        // Let the layout spread the notes out, then hold it still for the checks.
        QTest::qWait(1500);
        model->hide();
        QTest::qWait(400);
    }

    void send(QEvent::Type type, const QPointF &point, Qt::MouseButtons buttons)
    {
        // Move events carry no button of their own but pass the held buttons, so a move with
        // LeftButton in buttons is a drag. Press and release name the left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, view.mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }

    QPointF viewPoint(const QVector3D &world)
    {
        const QVector3D point = view.coordinator().scene().projectPoint(world);
        return {point.x(), point.y()};
    }

    QVector3D position(const NoteGraphViewModel::Node &node)
    {
        return {float(node.position.x), float(node.position.y), float(node.position.z)};
    }

    QImage frame()
    {
        QImage image = view.grabFramebuffer();
        // A device pixel ratio of 1 makes pixelColor take raw framebuffer coordinates. These match
        // the widget points from viewPoint when the display's own ratio is 1.
        image.setDevicePixelRatio(1);
        return image;
    }

    ServiceDatabase services;
    std::unique_ptr<NoteGraphViewModel> model =
        std::make_unique<NoteGraphViewModel>(services.notes);
    NoteGraph3DView view{model.get()};
};

TEST_F(NoteGraph3DViewTest, ACoreContextWithMultisampling)
{
    const QSurfaceFormat format = view.context()->format();
    // major × 10 + minor is at least 33 for OpenGL 3.3 or later.
    EXPECT_GE(format.majorVersion() * 10 + format.minorVersion(), 33);
    EXPECT_EQ(format.profile(), QSurfaceFormat::CoreProfile);
    // The widget draws into a multisampled framebuffer of its own.
    view.makeCurrent();
    GLint samples = 0;
    view.context()->functions()->glGetIntegerv(GL_SAMPLES, &samples);
    view.doneCurrent();
    EXPECT_GE(samples, 4);
    const QImage empty = frame();
    // With no notes, the centre pixel is the plain white background.
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), QColor(Qt::white));
}

TEST_F(NoteGraph3DViewTest, SpheresInTheAccentColourAndAPurpleHoveredLabel)
{
    computeGraph(150);
    ASSERT_GT(model->nodes().size(), 100);
    const QImage shot = frame();
    save(shot, "150-nodes");

    // Three notes brought close to the camera, where nothing lies in front of them.
    const QList<QVector3D> front{{-15, 0, 80}, {15, 0, 80}, {0, -14, 80}};
    // The first three nodes are moved in front. The pixel at each projected centre must be within
    // 0.04 in hue of the palette highlight and clearly saturated.
    const QList<NoteGraphViewModel::Node> nodes = model->nodes().first(front.size());
    for (qsizetype index = 0; index < front.size(); ++index) {
        model->drag(nodes[index].id, {front[index].x(), front[index].y(), front[index].z()});
    }
    // The wait lets the spheres reach their dragged positions before the grab.
    QTest::qWait(400);
    const QImage close = frame();
    save(close, "close");
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    for (const QVector3D &centre : front) {
        const QColor pixel = close.pixelColor(viewPoint(centre).toPoint());
        EXPECT_LT(std::abs(pixel.hueF() - accent.hueF()), 0.04)
            << pixel.name().toStdString() << " against " << accent.name().toStdString();
        EXPECT_GT(pixel.saturationF(), 0.3);
    }

    const auto &hovered = nodes.first();
    send(QEvent::MouseMove, viewPoint(front.first()), Qt::NoButton);
    EXPECT_EQ(view.coordinator().hoveredNodeID(), hovered.id);
    QTest::qWait(400);
    const QImage hover = frame();
    save(hover, "hover");
    // The label origin is 4.6 above the sphere centre. The scan covers 600 columns around it, from
    // 200 rows above to 5 below, and counts pixels within 30 of the target colour in every
    // channel.
    const QPointF labelOrigin = viewPoint(front.first() + QVector3D(0, 4.6f, 0));
    int purple = 0;
    for (int y = int(labelOrigin.y()) - 200; y < int(labelOrigin.y()) + 5; ++y) {
        for (int x = int(labelOrigin.x()) - 300; x < int(labelOrigin.x()) + 300; ++x) {
            if (!hover.rect().contains(x, y))
                continue;
            const QColor c = hover.pixelColor(x, y);
            purple += std::abs(c.red() - 140) < 30 && std::abs(c.green() - 61) < 30 &&
                      std::abs(c.blue() - 209) < 30;
        }
    }
    EXPECT_GT(purple, 50) << "the hovered title is drawn in purple";
}

TEST_F(NoteGraph3DViewTest, DraggingANoteMovesItAndPressesElsewhereOrbit)
{
    computeGraph(20);
    QList<NoteGraphViewModel::Node> nodes = model->nodes();
    // Sorting by z, largest first, picks the note on the side that the close-up test places
    // nearest the camera, so other spheres are unlikely to cover it.
    std::sort(nodes.begin(), nodes.end(),
              [](const auto &a, const auto &b) { return a.position.z > b.position.z; });
    const auto held = nodes.first();
    const QPointF start = viewPoint(position(held));
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    EXPECT_EQ(model->pinnedNodeID(), held.id);
    const QPointF target(120, 120);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    const auto moved = std::find_if(model->nodes().begin(), model->nodes().end(),
                                    [&](const auto &node) { return node.id == held.id; });
    const QPointF now = viewPoint(position(*moved));
    // This holds within half a pixel with no wait, because sendEvent handles the move before it
    // returns.
    EXPECT_NEAR(now.x(), target.x(), 0.5);
    EXPECT_NEAR(now.y(), target.y(), 0.5);
    QTest::qWait(300);
    save(frame(), "drag");
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
    EXPECT_FALSE(model->pinnedNodeID());

    const QVector3D cameraBefore = view.coordinator().scene().camera().position;
    // A press in the corner hits no note, so the drag moves the camera and nothing is pinned.
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    send(QEvent::MouseMove, {60, 40}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {60, 40}, Qt::NoButton);
    EXPECT_NE(view.coordinator().scene().camera().position, cameraBefore) << "empty space orbits";
    EXPECT_FALSE(model->pinnedNodeID());
}

TEST_F(NoteGraph3DViewTest, AFrameOf150NodesOnThisRenderer)
{
    computeGraph(150);
    QElapsedTimer timer;
    timer.start();
    constexpr int frames = 20;
    // Twenty grabs each render a frame and read it back. The average time and the GL_RENDERER
    // string are printed, and nothing is asserted.
    for (int index = 0; index < frames; ++index)
        view.grabFramebuffer();
    std::printf(
        "150-node frame (render and read back): %.1f ms on %s\n", double(timer.elapsed()) / frames,
        reinterpret_cast<const char *>(view.context()->functions()->glGetString(GL_RENDERER)));
}

TEST(NoteGraphWindowScreenshotTest, TheEmptyWindow)
{
    ServiceDatabase services;
    NoteGraphViewModel model(services.notes);
    // The presenter shows the window over an empty store; the shot is taken after computing ends
    // and a further 300 ms.
    NoteGraphWindowPresenter presenter;
    presenter.show(&model);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(presenter.window()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isComputing(); }, 10000));
    QTest::qWait(300);
    save(presenter.window()->grab().toImage(), "empty-window");
    presenter.window()->close();
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs a real display: these tests run under xvfb-run.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No test touches the real home.
    QTemporaryDir home;
    // The temporary directory is removed when main returns, after every test has run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    // The platform variable is read when the application is built, so it has to be set before this
    // line.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
