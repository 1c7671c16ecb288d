/*
 * Lays out two child views along one axis, with a thin divider widget between them, and turns
 * drags of the divider into a new ratio. The divider forwards left-button press, move and release
 * in window coordinates to beginDrag, dragTo and endDrag. dragTo works out a ratio relative to the
 * one at the start of the drag, applies it through setRatio, which lays the views out again, and
 * emits ratioChanged. Changes of axis, ratio or size all go through layoutViews.
 */
#include "Features/Workspace/Views/ResizableSplitView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

namespace mossleaf {

namespace {

// The grip between the two views: exactly its own rectangle, no wider invisible margin.
class Divider : public QWidget
{
public:
    std::function<void(const QPointF &)> onPress;
    std::function<void(const QPointF &)> onMove;
    std::function<void()> onRelease;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), palette().color(QPalette::Mid));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Only the left button starts, continues and ends a drag.
        if (event->button() == Qt::LeftButton)
            onPress(event->scenePosition());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            onMove(event->scenePosition());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            onRelease();
    }
};

} // namespace

ResizableSplitView::ResizableSplitView(Qt::Orientation axis, double ratio, QWidget *first,
                                       QWidget *second, QWidget *parent)
    : QWidget(parent), m_axis(axis), m_ratio(ratio), m_first(first), m_second(second)
{
    auto *divider = new Divider(this);
    divider->onPress = [this](const QPointF &position) { beginDrag(position); };
    divider->onMove = [this](const QPointF &position) { dragTo(position); };
    divider->onRelease = [this] { endDrag(); };
    m_divider = divider;
    m_first->setParent(this);
    m_second->setParent(this);
    // Sets the cursor and does the first layout, so the views have geometry before any resize.
    setAxis(axis);
}

void ResizableSplitView::setAxis(Qt::Orientation axis)
{
    m_axis = axis;
    m_divider->setCursor(axis == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    layoutViews();
}

void ResizableSplitView::setRatio(double ratio)
{
    m_ratio = ratio;
    layoutViews();
}

void ResizableSplitView::resizeEvent(QResizeEvent *)
{
    layoutViews();
}

int ResizableSplitView::length() const
{
    return m_axis == Qt::Horizontal ? width() : height();
}

void ResizableSplitView::layoutViews()
{
    const int total = length();
    const int available = std::max(total - dividerThickness, 0);
    // The divider is centred on the ratio point: a length of 606 at ratio 0.5 gives 303 - 3 = 300
    // for the first view and 606 - 300 - 6 = 300 for the second. A ratio that is no finite number
    // gives half of what the divider leaves.
    const double wanted =
        std::isfinite(m_ratio) ? total * m_ratio - dividerThickness * 0.5 : available * 0.5;
    // Whole pixels: the first view's length is rounded and the rest goes to the second.
    const int firstLength = int(std::lround(std::clamp(wanted, 0.0, double(available))));
    const int secondLength = std::max(total - firstLength - dividerThickness, 0);
    if (m_axis == Qt::Horizontal) {
        m_first->setGeometry(0, 0, firstLength, height());
        m_divider->setGeometry(firstLength, 0, dividerThickness, height());
        m_second->setGeometry(firstLength + dividerThickness, 0, secondLength, height());
    } else {
        m_first->setGeometry(0, 0, width(), firstLength);
        m_divider->setGeometry(0, firstLength, width(), dividerThickness);
        m_second->setGeometry(0, firstLength + dividerThickness, width(), secondLength);
    }
}

void ResizableSplitView::beginDrag(const QPointF &windowPosition)
{
    m_dragStartPoint = windowPosition;
    // A press alone already applies and emits the start ratio, clamped into 0.2 to 0.8.
    dragTo(windowPosition);
}

void ResizableSplitView::dragTo(const QPointF &windowPosition)
{
    const int total = length();
    // A zero length would divide by zero below.
    if (!m_dragStartPoint || total <= 0)
        return;
    // A drag starts from what the layout shows, also for a ratio that is no finite number.
    if (!m_dragStartRatio)
        m_dragStartRatio = std::isfinite(m_ratio) ? m_ratio : 0.5;
    const QPointF translation = windowPosition - *m_dragStartPoint;
    const double delta = m_axis == Qt::Horizontal ? translation.x() : translation.y();
    // With a length of 1000 and a start ratio of 0.5, a move of 150 pixels gives 0.65; a move of
    // 400 gives 0.9, which is clamped to 0.8.
    const double proposed = *m_dragStartRatio + delta / total;
    setRatio(std::clamp(proposed, minimumFraction, 1 - minimumFraction));
    Q_EMIT ratioChanged(m_ratio);
}

void ResizableSplitView::endDrag()
{
    m_dragStartPoint.reset();
    // Cleared, so the next press takes the ratio current at that moment as its start.
    m_dragStartRatio.reset();
}

} // namespace mossleaf
