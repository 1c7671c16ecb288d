#pragma once

#include <QListView>
#include <QPoint>
#include <functional>

class QMimeData;

namespace mossleaf {

// A list of note or search-hit rows whose clicks, arrow keys and drags go to its owner: the
// owner's state decides what they do, never the list's own selection.
class NoteRowListView : public QListView
{
    Q_OBJECT

public:
    explicit NoteRowListView(QWidget *parent = nullptr);

    std::function<void(const QModelIndex &index)> onClick;
    // Gets -1 or +1; false leaves the key to the parent widgets.
    std::function<bool(int offset)> onArrow;
    // The data a drag of the row carries.
    std::function<QMimeData *(const QModelIndex &index)> dragData;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPoint m_pressPosition;
    QPersistentModelIndex m_pressedIndex;
};

} // namespace mossleaf
