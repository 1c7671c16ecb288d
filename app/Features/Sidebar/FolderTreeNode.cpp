/*
 * Turns the flat folder list into a tree. Folder indices are grouped by parentID once, and nodes
 * are then built depth first from the parentless folders. Each group of siblings is stably sorted
 * by sortIndex. A set of placed ids keeps any id from being built twice. A folder whose parent is
 * not in the list, or that sits in a parent cycle, is never reached from a root.
 */
#include "Features/Sidebar/FolderTreeNode.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace mossleaf {

namespace {

class TreeBuilder
{
public:
    explicit TreeBuilder(const QList<Folder> &folders) : m_folders(folders)
    {
        // Indices go into each group in list order, which is what makes the stable sort keep list
        // order for equal sortIndex.
        for (qsizetype index = 0; index < folders.size(); ++index) {
            const std::optional<QUuid> &parentID = folders.at(index).parentID;
            if (parentID)
                m_childrenOf[*parentID].append(index);
            else
                m_roots.append(index);
        }
    }

    QList<FolderTreeNode> roots() { return nodes(m_roots); }

private:
    // Takes the siblings by value because it sorts them. An id with no children gets an empty list
    // from value(), which ends the recursion; the depth follows the tree's depth.
    QList<FolderTreeNode> nodes(QList<qsizetype> siblings)
    {
        std::stable_sort(siblings.begin(), siblings.end(), [this](qsizetype a, qsizetype b) {
            return m_folders.at(a).sortIndex < m_folders.at(b).sortIndex;
        });
        QList<FolderTreeNode> result;
        result.reserve(siblings.size());
        for (const qsizetype index : siblings) {
            const Folder &folder = m_folders.at(index);
            // Only a repeated id could lead back to a node already built.
            if (!m_placed.contains(folder.id)) {
                m_placed.insert(folder.id);
                // Marked placed before its children are built, so a repeated id further down the
                // same branch is skipped.
                result.append({folder, nodes(m_childrenOf.value(folder.id))});
            }
        }
        return result;
    }

    // A reference to the caller's list; tree() uses the builder only as a temporary inside that
    // call.
    const QList<Folder> &m_folders;
    QList<qsizetype> m_roots;
    QHash<QUuid, QList<qsizetype>> m_childrenOf;
    QSet<QUuid> m_placed;
};

} // namespace

std::optional<QList<FolderTreeNode>> FolderTreeNode::optionalChildren() const
{
    // An empty children list maps to nullopt; otherwise the list is returned as an optional.
    if (children.isEmpty())
        return std::nullopt;
    return children;
}

QList<FolderTreeNode> FolderTreeNode::tree(const QList<Folder> &folders)
{
    return TreeBuilder(folders).roots();
}

} // namespace mossleaf
