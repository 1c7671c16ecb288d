#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

namespace mossleaf {

// Mouse events as the window system delivers them, with fractional positions, sent straight to
// one widget. Positions are in the widget's window, so a drag can go on after the widget moved.
inline void sendMouse(QWidget *target, QEvent::Type type, const QPointF &windowPosition,
                      Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local = windowPosition - QPointF(target->mapTo(target->window(), QPoint(0, 0)));
    QMouseEvent event(type, local, windowPosition, target->mapToGlobal(local), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline QPointF windowPoint(QWidget *target, const QPointF &local)
{
    return local + QPointF(target->mapTo(target->window(), QPoint(0, 0)));
}

// A left press at a point of the widget, given in its own coordinates.
inline void pressAt(QWidget *target, const QPointF &local)
{
    sendMouse(target, QEvent::MouseButtonPress, windowPoint(target, local), Qt::LeftButton,
              Qt::LeftButton);
}

inline void dragTo(QWidget *target, const QPointF &windowPosition)
{
    sendMouse(target, QEvent::MouseMove, windowPosition, Qt::NoButton, Qt::LeftButton);
}

inline void releaseAt(QWidget *target, const QPointF &windowPosition)
{
    sendMouse(target, QEvent::MouseButtonRelease, windowPosition, Qt::LeftButton, Qt::NoButton);
}

inline void clickWith(QWidget *target, Qt::MouseButton button, const QPointF &local)
{
    const QPointF window = windowPoint(target, local);
    sendMouse(target, QEvent::MouseButtonPress, window, button, button);
    sendMouse(target, QEvent::MouseButtonRelease, window, button, Qt::NoButton);
}

inline void enter(QWidget *target)
{
    QEnterEvent event(QPointF(1, 1), windowPoint(target, QPointF(1, 1)),
                      target->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(target, &event);
}

inline void leave(QWidget *target)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(target, &event);
}

} // namespace mossleaf
