/*
 * A list view that hands its clicks, arrow keys and drags to callbacks set by its owner instead of
 * using QListView's own handling. A left press focuses the list, remembers the row and calls
 * onClick. Moving past the platform's drag distance with the button held starts a drag carrying
 * dragData's result. A release clears the remembered row, and other buttons and double-clicks are
 * swallowed.
 */
#include "Features/NoteList/Views/NoteRowListView.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace mossleaf {

NoteRowListView::NoteRowListView(QWidget *parent) : QListView(parent)
{
    // The row height comes from a delegate sizeHint that ignores the index, so every row is the
    // same height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(false);
}

void NoteRowListView::mousePressEvent(QMouseEvent *event)
{
    // The event is accepted without calling QListView, so right and middle clicks never change the
    // selection.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressPosition = event->position().toPoint();
    // Held as a persistent index so it stays valid if the model changes between the press and the
    // drag.
    m_pressedIndex = indexAt(m_pressPosition);
    if (m_pressedIndex.isValid() && onClick)
        onClick(m_pressedIndex);
    event->accept();
}

void NoteRowListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_pressedIndex.isValid() || !dragData)
        return;
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Cleared before exec so that each press starts at most one drag. exec runs its own event loop
    // until the drop ends.
    const QModelIndex index = m_pressedIndex;
    m_pressedIndex = QPersistentModelIndex();
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(index));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void NoteRowListView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedIndex = QPersistentModelIndex();
    event->accept();
}

void NoteRowListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void NoteRowListView::keyPressEvent(QKeyEvent *event)
{
    // Only Up and Down map to an offset. Any other key, or an arrow with modifiers, falls through
    // to QListView.
    const int offset = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (offset != 0 && event->modifiers() == Qt::NoModifier) {
        if (onArrow && onArrow(offset))
            event->accept();
        else
            event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace mossleaf
