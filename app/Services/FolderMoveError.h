#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// A folder cannot become its own parent or move below one of its own sub-folders: the parent
// links would form a cycle and the folder would vanish from the tree.
class FolderMoveError : public MossleafError
{
public:
    FolderMoveError();
};

} // namespace mossleaf
