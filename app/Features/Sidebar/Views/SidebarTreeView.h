#pragma once

#include <QSet>
#include <QTreeView>
#include <QUuid>

namespace mossleaf {

class SidebarItemModel;

// The sidebar's outline: a single selection that clicks never empty, sections that stay open,
// and folder rows as the drop targets of note drags. Only the note-id-list type is accepted; the
// row under the pointer is highlighted while it is a folder row.
class SidebarTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit SidebarTreeView(SidebarItemModel *model, QWidget *parent = nullptr);

Q_SIGNALS:
    // Queued after the drop event, only for a folder row and at least one readable id.
    void notesDropped(const QSet<QUuid> &noteIDs, const QUuid &folderID);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDropTarget(const std::optional<QUuid> &folderID);

    SidebarItemModel *m_model;
};

} // namespace mossleaf
