/*
 * Measures the editor toolbar alone in three cases: reacting to a new caret selection, with or
 * without processing the resulting events; opening the font-family menu until it first paints; and
 * building the sorted list of installed families. SilentToolbarEditor plays the editor. It drops
 * every command, holds the current selection state, and signals selectionChanged whenever report
 * is called, so the toolbar reads the new state as it would from a page.
 */
#include "Features/Editor/Toolbar/FontFamilyList.h"
#include "Features/Editor/Toolbar/ToolbarEditor.h"
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QMenu>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

using namespace mossleaf;

namespace {

// Stands in for the pane: the benchmark measures the toolbar, not the page.
class SilentToolbarEditor : public ToolbarEditor
{
public:
    // Commands from the toolbar are dropped, so only the toolbar's own work is timed.
    void applyCommand(const QString &, const std::optional<QVariantMap> &) override {}
    const EditorSelectionState &selection() const override { return state; }
    void report(const EditorSelectionState &selection)
    {
        // Stored before the signal, so handlers that call selection() already see the new state.
        state = selection;
        Q_EMIT selectionChanged();
    }

    EditorSelectionState state;
};

std::array<EditorSelectionState, 4> caretPositions()
{
    // Position 0 keeps the default state. The others change marks, heading, block type, colours
    // and fonts, and position 3 uses an 80-character family name.
    std::array<EditorSelectionState, 4> positions;
    positions[1].activeMarks = {"bold", "italic"};
    positions[1].headingLevel = 2;
    positions[1].fontSize = "20pt";
    positions[2].activeBlockType = "taskList";
    positions[2].fontFamily = "\"Noto Sans CJK KR\", sans-serif";
    positions[2].textColor = "rgb(37, 99, 235)";
    positions[3].activeMarks = {"code"};
    positions[3].fontFamily = QString(80, u'W');
    positions[3].highlightColor = "#FFF59D";
    return positions;
}

qsizetype actionCount(const QWidget &toolbar)
{
    // Counts every QAction under the toolbar. Comparing the count before and after shows whether
    // updates created new actions.
    return toolbar.findChildren<QAction *>().size();
}

// A new selection from the page: labels, tooltips and active states change, nothing is
// rebuilt. With events, the relayout and repaint the change causes are counted too.
void BM_SelectionChange(benchmark::State &state)
{
    SilentToolbarEditor editor;
    EditorToolbar toolbar(editor);
    toolbar.resize(1200, toolbar.height());
    toolbar.show();
    QApplication::processEvents();
    const qsizetype actionsBefore = actionCount(toolbar);
    const auto positions = caretPositions();
    // Arg 0 measures the toolbar update alone; Arg 1 also runs the queued relayout and repaint.
    const bool withEvents = state.range(0) != 0;
    std::size_t step = 0;
    for (auto _ : state) {
        // Rotates through the four states, so each report differs from the one before it.
        editor.report(positions[step++ % positions.size()]);
        if (withEvents)
            QApplication::processEvents();
    }
    state.counters["actionsAdded"] = double(actionCount(toolbar) - actionsBefore);
    state.SetLabel(withEvents ? "with relayout and repaint" : "toolbar update only");
}
BENCHMARK(BM_SelectionChange)->Arg(0)->Arg(1)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// From the click on the family menu to the menu being drawn with every installed family.
void BM_FamilyMenuOpen(benchmark::State &state)
{
    SilentToolbarEditor editor;
    EditorToolbar toolbar(editor);
    toolbar.show();
    QApplication::processEvents();
    auto *button = toolbar.findChild<QToolButton *>(QStringLiteral("fontFamilyMenu"));
    QMenu *menu = button->menu();
    QElapsedTimer clock;
    qint64 shownAfter = 0;
    // Filters the menu's events. At the first Paint event it stores the nanoseconds since the
    // click and queues a close, so the menu shuts once it has been drawn.
    struct ShownWatcher : QObject
    {
        QElapsedTimer &clock;
        qint64 &shownAfter;
        ShownWatcher(QElapsedTimer &clock, qint64 &shownAfter)
            : clock(clock), shownAfter(shownAfter)
        {
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The shownAfter == 0 check keeps only the first paint of each opening.
            if (event->type() == QEvent::Paint && shownAfter == 0) {
                shownAfter = clock.nsecsElapsed();
                QMetaObject::invokeMethod(static_cast<QMenu *>(watched), &QMenu::close,
                                          Qt::QueuedConnection);
            }
            // Returning false lets the paint go through to the menu.
            return false;
        }
    } watcher(clock, shownAfter);
    menu->installEventFilter(&watcher);
    for (auto _ : state) {
        // Reset before each click, so the filter records a fresh paint.
        shownAfter = 0;
        clock.start();
        button->click();
        // If no paint was seen by the time click returns, the iteration records zero time.
        state.SetIterationTime(double(shownAfter) / 1e9);
    }
    state.counters["families"] = double(FontFamilyList::installed().size());
}
BENCHMARK(BM_FamilyMenuOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The one-time reading and sorting of the installed families.
void BM_FamilyListBuild(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FontFamilyList::sorted(QFontDatabase::families()));
}
BENCHMARK(BM_FamilyListBuild)->Unit(benchmark::kMillisecond);

} // namespace
