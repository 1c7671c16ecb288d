#pragma once

#include "Document/JSONReader.h"
#include "Features/Editor/Bridge/HeadingOutlineItem.h"

namespace mossleaf {

// Reads one heading object from a JSONReader; shared by the item and the outline payload.
class HeadingOutlineItemReader
{
public:
    static HeadingOutlineItem read(JSONReader &reader);
};

} // namespace mossleaf
