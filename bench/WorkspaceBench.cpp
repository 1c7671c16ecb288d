/*
 * Measures, with Google Benchmark, what one change to a strip of 200 open tabs costs the shown tab
 * bar, and what one pointer move of a split divider costs. Each tab benchmark builds a TabStrip
 * fixture and times the change to the tab model. It then delivers the posted MetaCall events, so
 * the bar's queued update counts toward the time. Any undoing step runs with the timer paused, so
 * every iteration starts from the same 200 tabs. main points user-scope settings at a temporary
 * folder before any benchmark runs.
 */
#include "Features/Workspace/OpenTabsViewModel.h"
#include "Features/Workspace/Views/EditorTabBarView.h"
#include "Features/Workspace/Views/ResizableSplitView.h"
#include "Features/Workspace/WorkspaceViewModel.h"
#include "HeadlessProcess.h"
#include "RecordingRichEditor.h"
#include "ServiceDatabase.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace mossleaf {
namespace {

// Number of tabs each fixture opens: the close benchmark takes index 100, the middle one, and the
// move benchmark moves between index 0 and index 199.
constexpr int openTabCount = 200;

// A shown strip of 200 open tabs over a real database; every tab has its title, so nothing
// is loaded from storage.
struct TabStrip
{
    // Every tab is opened with a fresh id before the strip is shown, and the whole setup is
    // settled once, so the timed loops start with no pending events.
    TabStrip()
    {
        for (int number = 0; number < openTabCount; ++number) {
            noteIDs.append(QUuid::createUuid());
            tabs.open(noteIDs.last(), QStringLiteral("메모 %1").arg(number));
        }
        strip.resize(1200, 34);
        strip.show();
        strip.setActiveNoteID(noteIDs.first());
        settle();
    }

    // Runs the strip's pending update, the part a change of the tab list costs the strip.
    static void update() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // Besides processing queued events, sends pending DeferredDelete events explicitly, so widgets
    // the strip dropped are freed here and not inside a later timed step.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared first, because the members are built in declaration order and the tabs model takes
    // its notes service.
    ServiceDatabase database;
    // Built after database, since it holds a reference to database.notes.
    OpenTabsViewModel tabs{database.notes};
    // Declared after tabs, so it is built over an existing model and destroyed before that model.
    EditorTabBarView strip{&tabs, [] {}};
    QList<QUuid> noteIDs;
};

// Times the opening of a 201st tab and the strip's update. Closing it again, with its update and
// settle, runs untimed, so each iteration opens against the same 200 tabs.
void BM_OpenOneOf200Tabs(benchmark::State &state)
{
    TabStrip fixture;
    // The same id is opened and closed in every iteration.
    const QUuid extra = QUuid::createUuid();
    for (auto _ : state) {
        fixture.tabs.open(extra, QStringLiteral("새 메모"));
        TabStrip::update();
        state.PauseTiming();
        fixture.tabs.close(extra, std::nullopt);
        TabStrip::update();
        TabStrip::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOneOf200Tabs)->Unit(benchmark::kMicrosecond);

void BM_CloseOneOf200Tabs(benchmark::State &state)
{
    TabStrip fixture;
    // Index 100 lies in the middle of the 200 tabs, so tabs sit on both sides of the one that
    // closes.
    const QUuid closed = fixture.noteIDs.at(openTabCount / 2);
    for (auto _ : state) {
        fixture.tabs.close(closed, fixture.noteIDs.first());
        TabStrip::update();
        state.PauseTiming();
        // The reopen, its update and its settle run with the timer paused, so only the close and
        // its update are measured.
        fixture.tabs.open(closed, QStringLiteral("다시 연 메모"));
        TabStrip::update();
        TabStrip::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseOneOf200Tabs)->Unit(benchmark::kMicrosecond);

void BM_MoveOneOf200Tabs(benchmark::State &state)
{
    TabStrip fixture;
    // The direction flips each iteration: 0 goes to 199, then 199 goes back to 0. After two
    // iterations the order is as it began.
    bool forward = true;
    for (auto _ : state) {
        // From one end to the other, so every tab between shifts.
        fixture.tabs.moveTab(forward ? 0 : openTabCount - 1, forward ? openTabCount - 1 : 0);
        TabStrip::update();
        forward = !forward;
    }
}
BENCHMARK(BM_MoveOneOf200Tabs)->Unit(benchmark::kMicrosecond);

// One pointer move of a divider drag, through the workspace's ratio into the settings.
void BM_DividerDragEvent(benchmark::State &state)
{
    // A full workspace over a fresh database. Its editor factory hands out recording editors, so
    // no real rich-text editor is built.
    ServiceDatabase database;
    WorkspaceViewModel workspace(
        database.notes, database.tags, database.revisions,
        AttachmentStorage([&] { return database.directory.filePath("Attachments"); }), [] {
            return std::make_unique<RecordingRichEditor>(
                std::make_shared<RecordingRichEditor::Calls>());
        });
    // Both panes are plain empty widgets. The split starts at the ratio the workspace already
    // holds.
    ResizableSplitView view(Qt::Horizontal, workspace.splitRatio(), new QWidget, new QWidget);
    // This connection is what puts setSplitRatio, and with it the workspace's work, inside each
    // timed move.
    QObject::connect(&view, &ResizableSplitView::ratioChanged, &workspace,
                     &WorkspaceViewModel::setSplitRatio);
    view.resize(1000, 600);
    view.show();
    QWidget *divider = view.divider();
    // The press point is 3 px in from the divider's left edge and 300 px down, which is the
    // vertical middle of the 600 px tall view, mapped into the view's coordinates.
    const QPointF start = QPointF(divider->mapTo(&view, QPoint(3, 300)));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 300), start, start, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // One press before the loop begins the drag. No release is sent, so every timed event is a
    // move with the left button held.
    QApplication::sendEvent(divider, &press);
    int step = 0;
    for (auto _ : state) {
        // Offsets cycle from -100 to +99 px around the start point. Step 0 gives -100, step 100
        // gives 0 and step 199 gives +99, and then the cycle repeats.
        const QPointF position = start + QPointF(double(step++ % 200) - 100, 0);
        // The divider's own offset in the view is read again each time because the drag moves the
        // divider. The local point must be measured from where it is now.
        const QPointF local = position - QPointF(divider->mapTo(&view, QPoint(0, 0)));
        QMouseEvent move(QEvent::MouseMove, local, position, position, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(divider, &move);
    }
}
BENCHMARK(BM_DividerDragEvent)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mossleaf

int main(int argc, char **argv)
{
    // The organisation and application names are set before QApplication is built. They decide
    // which settings file every default QSettings uses.
    mossleaf::prepareHeadlessProcess();
    QCoreApplication::setOrganizationName("Mossleaf");
    QCoreApplication::setApplicationName("Mossleaf");
    QApplication app(argc, argv);
    // The benchmark's settings live in a throw-away folder, never in the user's own.
    QTemporaryDir config;
    // Native-format user-scope settings now go to the temporary folder, which QTemporaryDir
    // removes when main returns.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
