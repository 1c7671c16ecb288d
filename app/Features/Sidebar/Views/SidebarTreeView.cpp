/*
 * Wires the sidebar tree to its item model and turns note drags into folder drops. A drag is
 * accepted on entry only when it carries the note payload type. While it moves, the model is asked
 * which folder row lies under the pointer and is told to highlight that row; leaving or dropping
 * clears the highlight. The drop reads the note ids through NoteDragPayload and emits notesDropped
 * from its callback. selectionCommand keeps the selection to one whole row, and top-level rows are
 * reopened whenever they collapse.
 */
#include "Features/Sidebar/Views/SidebarTreeView.h"

#include "Features/NoteList/NoteDragPayload.h"
#include "Features/Sidebar/Views/SidebarItemModel.h"

#include <QDropEvent>
#include <QMimeData>

namespace mossleaf {

SidebarTreeView::SidebarTreeView(SidebarItemModel *model, QWidget *parent)
    : QTreeView(parent), m_model(model)
{
    setModel(model);
    setHeaderHidden(true);
    // Sections are the top level: no disclosure control, and they never close.
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows with no parent are the sections. Reopening one right after it collapses means a
    // collapse by keyboard or by code has no lasting effect.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (!index.parent().isValid())
            expand(index);
    });
    expandToDepth(0);
}

QItemSelectionModel::SelectionFlags SidebarTreeView::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *) const
{
    // Ctrl-click, a click on a section or on empty space never clears the one selected row.
    if (!index.isValid() || !(index.flags() & Qt::ItemIsSelectable))
        return QItemSelectionModel::NoUpdate;
    // A selectable row replaces the selection with its whole row, so at most one row is selected
    // at a time.
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void SidebarTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(NoteDragPayload::mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // This is the folder id under the pointer, or nullopt when the drag has no note payload or the
    // row is not a folder. The same value drives both the highlight and acceptance, so the
    // highlight follows the pointer from row to row.
    const std::optional<QUuid> folderID =
        event->mimeData()->hasFormat(NoteDragPayload::mimeType())
            ? m_model->folderAt(indexAt(event->position().toPoint()))
            : std::nullopt;
    setDropTarget(folderID);
    if (folderID)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTarget(std::nullopt);
    event->accept();
}

void SidebarTreeView::dropEvent(QDropEvent *event)
{
    setDropTarget(std::nullopt);
    // Looked up now: the rows may have been rebuilt while the drag hovered.
    const std::optional<QUuid> folderID = m_model->folderAt(indexAt(event->position().toPoint()));
    // The check short-circuits, so the payload is only read when a folder row is hit. The folder
    // id is captured by value so the callback does not depend on the event. The signal is emitted
    // from the callback, not here; delivers only carries loadNoteIDs' result.
    const bool delivers =
        folderID && NoteDragPayload::loadNoteIDs({event->mimeData()}, this,
                                                 [this, folderID](const QSet<QUuid> &noteIDs) {
                                                     Q_EMIT notesDropped(noteIDs, *folderID);
                                                 });
    if (delivers)
        event->acceptProposedAction();
    else
        event->ignore();
}

// The highlight colour is read from the current palette on each call, so a palette change shows
// from the next drag move on.
void SidebarTreeView::setDropTarget(const std::optional<QUuid> &folderID)
{
    m_model->setDropTarget(folderID, palette().color(QPalette::Highlight));
}

} // namespace mossleaf
