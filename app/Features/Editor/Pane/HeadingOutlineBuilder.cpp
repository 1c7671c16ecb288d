/*
 * Builds the outline tree in one pass with a stack of open ancestors, storing parents and children
 * as indexes into the flat result.
 */
#include "Features/Editor/Pane/HeadingOutlineBuilder.h"

namespace mossleaf {

QList<HeadingOutlineNode> HeadingOutlineBuilder::buildTree(const QList<HeadingOutlineItem> &items)
{
    QList<HeadingOutlineNode> nodes;
    nodes.reserve(items.size());
    QList<qsizetype> open;
    for (const HeadingOutlineItem &item : items) {
        // Levels 1, 2, 3, 2: the last heading pops 3 and 2 and becomes a child of the 1.
        while (!open.isEmpty() && nodes[open.last()].item.level >= item.level)
            open.removeLast();
        const qsizetype index = nodes.size();
        nodes.append(HeadingOutlineNode{item, open.isEmpty() ? -1 : open.last(), {}});
        if (!open.isEmpty())
            nodes[open.last()].children.append(index);
        open.append(index);
    }
    return nodes;
}

} // namespace mossleaf
