#pragma once

#include "Features/Sidebar/FolderTreeNode.h"
#include "Features/Sidebar/SidebarSelection.h"
#include "Storage/Tag.h"

#include <QColor>
#include <QHash>
#include <QStandardItemModel>
#include <QUuid>
#include <optional>

namespace mossleaf {

// The rows of the sidebar: three fixed sections ("라이브러리", "폴더", "태그") that cannot be
// selected, the four library rows, the folder tree and one row per tag. Every other row carries
// its SidebarSelection. Names are shown as stored.
class SidebarItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum class Section { library, folders, tags };

    explicit SidebarItemModel(QObject *parent = nullptr);

    // Replaces the folder and tag rows; symbols are drawn in the colour given.
    void rebuild(const QList<FolderTreeNode> &tree, const QList<Tag> &tags,
                 const QColor &symbolColor);

    QModelIndex sectionIndex(Section section) const;
    // Invalid when no row carries the selection.
    QModelIndex indexOf(const SidebarSelection &selection) const;
    std::optional<SidebarSelection> selectionAt(const QModelIndex &index) const;
    // The folder of a folder row; nullopt for any other row.
    std::optional<QUuid> folderAt(const QModelIndex &index) const;

    // The folder row a note drag hovers over, drawn with the accent colour.
    const std::optional<QUuid> &dropTarget() const { return m_dropTarget; }
    void setDropTarget(const std::optional<QUuid> &folderID, const QColor &accent);

private:
    void appendFolder(QStandardItem *parent, const FolderTreeNode &node, const QColor &symbolColor);
    // An invalid background removes the highlight.
    void setHighlighted(const std::optional<QUuid> &folderID, const QVariant &background);

    QStandardItem *m_sections[3] = {};
    QHash<QUuid, QStandardItem *> m_folderItems;
    QHash<QUuid, QStandardItem *> m_tagItems;
    std::optional<QUuid> m_dropTarget;
};

} // namespace mossleaf
