#pragma once

#include "Storage/Folder.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace mossleaf {

// One folder of the sidebar's tree with the nodes of its subfolders, built from the flat list.
struct FolderTreeNode
{
    Folder folder;
    // The direct subfolders, smaller sortIndex first, equal ones in the order of the flat list.
    QList<FolderTreeNode> children;

    QUuid id() const { return folder.id; }
    // Absent for a leaf, so an outline shows it without a disclosure control.
    std::optional<QList<FolderTreeNode>> optionalChildren() const;

    // The folders reachable from the top level, in linear time. A folder whose parent is not
    // listed and every folder of a parent cycle are left out; a repeated id is placed once.
    static QList<FolderTreeNode> tree(const QList<Folder> &folders);

    bool operator==(const FolderTreeNode &) const = default;
};

} // namespace mossleaf
