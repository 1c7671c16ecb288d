#pragma once

#include "Features/Editor/Pane/HeadingOutlineNode.h"

namespace mossleaf {

// Nests the page's flat heading list by level: a heading's parent is the nearest earlier heading
// of a strictly smaller level.
class HeadingOutlineBuilder
{
public:
    // One node per item, in input order; roots have parent -1.
    static QList<HeadingOutlineNode> buildTree(const QList<HeadingOutlineItem> &items);

    HeadingOutlineBuilder() = delete;
};

} // namespace mossleaf
