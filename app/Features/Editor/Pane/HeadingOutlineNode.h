#pragma once

#include "Features/Editor/Bridge/HeadingOutlineItem.h"

#include <QList>

namespace mossleaf {

// One heading of the outline tree. Children are indexes into the builder's flat list, so neither
// building nor destroying a deep tree recurses.
struct HeadingOutlineNode
{
    HeadingOutlineItem item;
    qsizetype parent = -1;
    QList<qsizetype> children;

    // The heading's position identifies the node, so expansion survives a rebuild.
    qint64 id() const { return item.pos; }

    bool operator==(const HeadingOutlineNode &other) const = default;
};

} // namespace mossleaf
