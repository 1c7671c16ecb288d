#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>

namespace mossleaf {

// Two views along one axis with a divider between them that the user drags. The first view's
// share of the length is the ratio, which the owner holds: it comes in through setRatio and goes
// out through ratioChanged while a drag is on, and a drag never takes it outside 0.2 to 0.8.
// Qt::Horizontal puts the views side by side, the first on the left; Qt::Vertical stacks them,
// the first on top.
class ResizableSplitView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double minimumFraction = 0.2;
    static constexpr int dividerThickness = 6;

    // Takes both views as children.
    ResizableSplitView(Qt::Orientation axis, double ratio, QWidget *first, QWidget *second,
                       QWidget *parent = nullptr);

    Qt::Orientation axis() const { return m_axis; }
    void setAxis(Qt::Orientation axis);
    double ratio() const { return m_ratio; }
    // Used as given, so a ratio from elsewhere than a drag is not clamped; only the first view
    // never grows past the container, and a ratio that is no finite number lays out as halves.
    void setRatio(double ratio);

    QWidget *first() const { return m_first; }
    QWidget *second() const { return m_second; }
    QWidget *divider() const { return m_divider; }

Q_SIGNALS:
    // Each ratio a drag produces, also a repeated one.
    void ratioChanged(double ratio);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int length() const;
    void layoutViews();
    // Positions in window coordinates, since the divider itself moves during the drag.
    void beginDrag(const QPointF &windowPosition);
    void dragTo(const QPointF &windowPosition);
    void endDrag();

    Qt::Orientation m_axis;
    double m_ratio;
    QWidget *m_first;
    QWidget *m_second;
    QWidget *m_divider;
    std::optional<QPointF> m_dragStartPoint;
    std::optional<double> m_dragStartRatio;
};

} // namespace mossleaf
