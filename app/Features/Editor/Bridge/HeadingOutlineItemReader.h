#pragma once

#include "Features/Editor/Bridge/HeadingOutlineItem.h"
#include "Features/Editor/Bridge/JSONReader.h"

namespace mossleaf {

// Reads one heading object from a JSONReader; shared by the item and the outline payload.
class HeadingOutlineItemReader
{
public:
    static HeadingOutlineItem read(JSONReader &reader);
};

} // namespace mossleaf
