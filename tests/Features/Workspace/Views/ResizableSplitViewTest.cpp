/*
 * Checks how ResizableSplitView lays out its two children and the divider along its axis, and how
 * it drags. The expected sizes fit a divider of dividerThickness (6) centred at ratio × length,
 * held inside the container. A drag measures from the press point and keeps the ratio between 0.2
 * and 0.8. The tests use the PointerEvents helpers, which send mouse events straight to the
 * divider with positions in window coordinates, so a drag still lands after the divider has moved.
 */
#include "Features/Workspace/Views/ResizableSplitView.h"
#include "PointerEvents.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace mossleaf {
namespace {

// A shown split view of the given length along its axis, 300 pixels across.
std::unique_ptr<ResizableSplitView> splitView(Qt::Orientation axis, int length, double ratio)
{
    auto view = std::make_unique<ResizableSplitView>(axis, ratio, new QWidget, new QWidget);
    // Only the length along the axis varies; the cross dimension is fixed at 300, which the loop
    // below checks every part against.
    view->resize(axis == Qt::Horizontal ? QSize(length, 300) : QSize(300, length));
    view->show();
    return view;
}

// Reads a rect along the view's current axis: its offset when start is set, otherwise its extent.
// Every assertion can then serve both orientations.
int along(const ResizableSplitView &view, const QRect &rect, bool start)
{
    if (view.axis() == Qt::Horizontal)
        return start ? rect.x() : rect.width();
    return start ? rect.y() : rect.height();
}

TEST(ResizableSplitViewTest, TheRatioSharesTheLengthInWholePixels)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *name;
        Qt::Orientation axis;
        int length;
        double ratio;
        int first;
        int second;
    };
    // The expected sizes fit "first = ratio × length − 3, held in [0, length − 6]". For example,
    // 0.2 × 506 = 101.2 gives 98, and the second part gets 506 − 98 − 6 = 402. A ratio of 5 is cut
    // to 994, and a negative one to 0. An infinite or NaN ratio is laid out as 0.5, which gives
    // 497. A length of 4 leaves both parts at 0.
    const Case cases[] = {
        {"halves", Qt::Horizontal, 1006, 0.5, 500, 500},
        {"stacked halves", Qt::Vertical, 1006, 0.5, 500, 500},
        {"a fifth, rest to the second", Qt::Horizontal, 506, 0.2, 98, 402},
        {"too short for the divider", Qt::Horizontal, 4, 0.5, 0, 0},
        {"outside the drag range", Qt::Horizontal, 1000, 0.9, 897, 97},
        {"past the end", Qt::Vertical, 1000, 5.0, 994, 0},
        {"huge", Qt::Horizontal, 1000, 1e308, 994, 0},
        {"negative", Qt::Horizontal, 1000, -1, 0, 994},
        {"infinite", Qt::Horizontal, 1000, infinity, 497, 497},
        {"not a number", Qt::Horizontal, 1000, nan, 497, 497},
    };
    for (const Case &c : cases) {
        auto view = splitView(c.axis, c.length, c.ratio);
        const QRect first = view->first()->geometry();
        const QRect divider = view->divider()->geometry();
        const QRect second = view->second()->geometry();
        EXPECT_EQ(along(*view, first, false), c.first) << c.name;
        EXPECT_EQ(along(*view, second, false), c.second) << c.name;
        EXPECT_EQ(along(*view, divider, true), c.first) << c.name;
        EXPECT_EQ(along(*view, divider, false), ResizableSplitView::dividerThickness) << c.name;
        EXPECT_EQ(along(*view, second, true), c.first + ResizableSplitView::dividerThickness)
            << c.name;
        // Across the axis every part spans the container.
        const int across = 300;
        for (const QRect &part : {first, divider, second})
            EXPECT_EQ(c.axis == Qt::Horizontal ? part.height() : part.width(), across) << c.name;
    }
}

TEST(ResizableSplitViewTest, ADragMovesTheRatioFromWhereItBeganWithinTheRange)
{
    for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        auto view = splitView(axis, 1000, 0.5);
        QSignalSpy ratios(view.get(), &ResizableSplitView::ratioChanged);
        QWidget *divider = view->divider();
        const QPointF start = windowPoint(divider, QPointF(3, 3));
        // Moves only along the axis from the first press point. The cross-axis 7 checks that
        // sideways motion has no effect, and each delta counts from the press, not from the
        // previous move.
        const auto offset = [&](double delta) {
            return start + (axis == Qt::Horizontal ? QPointF(delta, 7) : QPointF(7, delta));
        };

        pressAt(divider, QPointF(3, 3));
        for (const double delta : {100.0, 400.0, -500.0, 50.0})
            dragTo(divider, offset(delta));
        releaseAt(divider, offset(50));

        QList<double> reported;
        for (const QList<QVariant> &signal : ratios)
            reported.append(signal.at(0).toDouble());
        // The press reports the unchanged 0.5. The moves then give 0.5 + 0.1 = 0.6, then 0.9 cut
        // to 0.8, then 0.0 raised to 0.2, then 0.55. The release at the same point adds nothing.
        // 0.55 × 1000 − 3 = 547.
        ASSERT_EQ(reported.size(), 5);
        EXPECT_DOUBLE_EQ(reported[0], 0.5);
        EXPECT_DOUBLE_EQ(reported[1], 0.6);
        EXPECT_DOUBLE_EQ(reported[2], 0.8);
        EXPECT_DOUBLE_EQ(reported[3], 0.2);
        EXPECT_DOUBLE_EQ(reported[4], 0.55);
        EXPECT_EQ(along(*view, view->first()->geometry(), false), 547);

        // The next drag starts from the ratio the last one left.
        const QPointF second = windowPoint(divider, QPointF(3, 3));
        pressAt(divider, QPointF(3, 3));
        dragTo(divider, second + (axis == Qt::Horizontal ? QPointF(100, 0) : QPointF(0, 100)));
        releaseAt(divider, second);
        EXPECT_DOUBLE_EQ(view->ratio(), 0.65);
    }
}

TEST(ResizableSplitViewTest, ARatioFromOutsideIsClampedOnlyByTheNextDrag)
{
    auto view = splitView(Qt::Horizontal, 1000, 0.5);
    // setRatio alone is not held in the drag range: 0.9 × 1000 − 3 = 897. Only the press brings
    // the ratio to 0.8, with a single signal.
    view->setRatio(0.9);
    EXPECT_EQ(view->first()->width(), 897);
    QSignalSpy ratios(view.get(), &ResizableSplitView::ratioChanged);
    pressAt(view->divider(), QPointF(3, 3));
    EXPECT_DOUBLE_EQ(view->ratio(), 0.8);
    EXPECT_EQ(ratios.size(), 1);
}

TEST(ResizableSplitViewTest, AContainerWithoutLengthIgnoresDrags)
{
    QWidget window;
    window.resize(400, 300);
    auto *view = new ResizableSplitView(Qt::Horizontal, 0.5, new QWidget, new QWidget, &window);
    // The view has zero width inside a sized window, so a drag has no length to turn into a ratio,
    // and neither a signal nor a change follows.
    view->setGeometry(0, 0, 0, 300);
    window.show();
    QSignalSpy ratios(view, &ResizableSplitView::ratioChanged);
    const QPointF start = windowPoint(view->divider(), QPointF(3, 3));
    pressAt(view->divider(), QPointF(3, 3));
    dragTo(view->divider(), start + QPointF(100, 0));
    releaseAt(view->divider(), start + QPointF(100, 0));
    EXPECT_EQ(ratios.size(), 0);
    EXPECT_EQ(view->ratio(), 0.5);
}

TEST(ResizableSplitViewTest, TheDividerShowsTheResizeCursorOfItsAxisInTheMidColour)
{
    auto view = splitView(Qt::Horizontal, 600, 0.5);
    EXPECT_EQ(view->divider()->cursor().shape(), Qt::SplitHCursor);
    const QImage image = view->divider()->grab().toImage();
    // Column 2 lies inside the 6-pixel divider, and row 150 is mid-height of the 300-pixel view.
    EXPECT_EQ(image.pixel(2, 150), view->palette().color(QPalette::Mid).rgb());

    view->setAxis(Qt::Vertical);
    EXPECT_EQ(view->divider()->cursor().shape(), Qt::SplitVCursor);
    // After the axis flips, the 600 × 300 view has 300 along the axis, so 0.5 × 300 − 3 = 147. The
    // divider now spans the full 600 across.
    EXPECT_EQ(view->divider()->geometry(), QRect(0, 147, 600, 6));
}

} // namespace
} // namespace mossleaf
