/*
 * Tests drive a NoteGraphWindowPresenter over a NoteGraphViewModel built on an in-memory
 * ServiceDatabase. The presenter is given a canvas factory that returns a plain QWidget and counts
 * its calls. Showing through the presenter should make the window, mark the model visible and
 * start a computation. Closing should hide the model, and showing again should bring back the same
 * window. Computation is observed through computingChanged spies and by polling isComputing, and
 * tests that start a computation wait for it to settle before they end.
 */
#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteGraph/Views/NoteGraphFullView.h"
#include "Features/NoteGraph/Views/NoteGraphWindowPresenter.h"

#include "GraphTestNotes.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

class NoteGraphWindowTest : public testing::Test
{
protected:
    // Stands in for the real canvas. It ignores the view model, counts each call in canvasesMade
    // and returns a bare QWidget, so tests can check how many canvases the presenter built.
    NoteGraphWindowPresenter::CanvasFactory stubCanvas()
    {
        return [this](NoteGraphViewModel *) {
            ++canvasesMade;
            return new QWidget;
        };
    }

    // Looks up a descendant of the presenter's window by object name. It dereferences window(), so
    // call it only after show has made the window.
    QWidget *child(const char *name) { return presenter.window()->findChild<QWidget *>(name); }
    // Shows the window and waits for the computation that showing starts to end.
    bool showAndSettle()
    {
        // The spy is made before show so the first emission cannot be missed; the second emission
        // is taken as the end of the computation that showing started.
        QSignalSpy computing(model.get(), &NoteGraphViewModel::computingChanged);
        presenter.show(model.get());
        return QTest::qWaitFor([&] { return computing.count() >= 2; }, 10000);
    }
    bool settled()
    {
        // Polls isComputing instead of counting signals, so it also succeeds when the computation
        // already ended; after ten seconds it returns false and the caller's ASSERT fails.
        return QTest::qWaitFor([&] { return !model->isComputing(); }, 10000);
    }

    ServiceDatabase services;
    // Declared after services because it is built from services.notes, and members initialise in
    // declaration order.
    std::unique_ptr<NoteGraphViewModel> model =
        std::make_unique<NoteGraphViewModel>(services.notes);
    int canvasesMade = 0;
    // Declared last so canvasesMade is already zero before the presenter can call the factory.
    NoteGraphWindowPresenter presenter{stubCanvas()};
};

TEST_F(NoteGraphWindowTest, OneWindowIsMadeAndReusedAfterClosing)
{
    QSignalSpy computing(model.get(), &NoteGraphViewModel::computingChanged);
    presenter.show(model.get());
    QWidget *window = presenter.window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "연관 메모");
    EXPECT_EQ(window->size(), QSize(960, 720));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(model->isVisible()) << "coming on screen shows the model";
    EXPECT_TRUE(QTest::qWaitFor([&] { return computing.count() > 0; }, 5000))
        << "and starts a computation";
    ASSERT_TRUE(settled());
    const QSize minimum = window->minimumSizeHint();
    EXPECT_GE(minimum.width(), 560);
    EXPECT_GE(minimum.height(), 420);

    // A second close on an already hidden window must leave the model hidden; the short wait lets
    // any queued reaction run before the check.
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->isVisible(); }, 1000));
    window->close();
    QTest::qWait(10);
    EXPECT_FALSE(model->isVisible()) << "a second close only hides again";

    presenter.show(model.get());
    EXPECT_EQ(presenter.window(), window) << "the same window comes back";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(model->isVisible());
    // Showing again while visible must not build another canvas: three shows in all, one factory
    // call.
    presenter.show(model.get());
    EXPECT_EQ(canvasesMade, 1);
    ASSERT_TRUE(settled());

    // The model is destroyed before the final close, so that close runs with its model already
    // gone.
    model.reset();
    window->close();
    QTest::qWait(10);
}

TEST_F(NoteGraphWindowTest, EmptyStateAfterComputingAndSpinnerWhileComputing)
{
    ASSERT_TRUE(showAndSettle());
    QWidget *spinner = child("spinner");
    QWidget *emptyState = child("emptyState");
    ASSERT_TRUE(spinner && emptyState);
    EXPECT_TRUE(emptyState->isVisible()) << "no notes, nothing to draw";
    EXPECT_FALSE(spinner->isVisible());
    const QStringList texts = [&] {
        QStringList result;
        for (const QLabel *label : emptyState->findChildren<QLabel *>())
            result.append(label->text());
        return result;
    }();
    EXPECT_EQ(texts, (QStringList{"연관된 메모가 아직 없어요",
                                  "메모 본문이 비슷한 단어를 쓸수록 자동으로 이어져요."}));

    // The computation may end before recompute returns, so look while it runs.
    QList<bool> onlySpinnerWhileComputing;
    // The spinner is the connection's context, so the slot disconnects with it. It records state
    // only on emissions where computing is true, which gives one entry per computation.
    QObject::connect(model.get(), &NoteGraphViewModel::computingChanged, spinner, [&] {
        if (model->isComputing())
            onlySpinnerWhileComputing.append(spinner->isVisible() && !emptyState->isVisible());
    });
    // After six notes are added through addRelatedNotes there is something to draw, so once
    // settled the nodes are non-empty and the empty state is hidden.
    addRelatedNotes(services, 6);
    model->recompute(800, 600);
    ASSERT_TRUE(settled());
    // Exactly one true entry: the single start-of-computation emission, at which only the spinner
    // showed.
    EXPECT_EQ(onlySpinnerWhileComputing, QList<bool>{true});
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(model->nodes().isEmpty());
    EXPECT_FALSE(emptyState->isVisible());
}

TEST_F(NoteGraphWindowTest, ResizingRecordsTheCanvasSizeWithoutRecomputing)
{
    ASSERT_TRUE(showAndSettle());
    auto *view = presenter.window()->findChild<NoteGraphFullView *>();
    ASSERT_TRUE(view);
    const QSizeF before = view->canvasSize();
    EXPECT_GT(before.width(), 0);
    EXPECT_GT(before.height(), 0);

    // The spy is made just before the resize, so any computation the resize triggered would show
    // up as a count above zero after the 50 ms wait.
    QSignalSpy computing(model.get(), &NoteGraphViewModel::computingChanged);
    presenter.window()->resize(1200, 900);
    QTest::qWait(50);
    EXPECT_EQ(computing.count(), 0);
    EXPECT_GT(view->canvasSize().width(), before.width());
    EXPECT_GT(view->canvasSize().height(), before.height());

    // The button is the route that starts a new computation after a resize.
    presenter.window()->findChild<QPushButton *>("recomputeButton")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return computing.count() > 0; }, 5000));
    ASSERT_TRUE(settled());
}

TEST_F(NoteGraphWindowTest, RecomputingBeforeTheCanvasHasASizeDoesNothing)
{
    // Built directly and never shown or laid out, so canvasSize stays empty and a recompute click
    // must emit nothing.
    NoteGraphFullView view(model.get(), new QWidget);
    EXPECT_EQ(view.canvasSize(), QSizeF());
    QSignalSpy computing(model.get(), &NoteGraphViewModel::computingChanged);
    view.findChild<QPushButton *>("recomputeButton")->click();
    QTest::qWait(20);
    EXPECT_EQ(computing.count(), 0);
}

} // namespace
