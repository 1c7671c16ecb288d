#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// The note changed between reading it for a revision restore and writing the restored text; the
// restore stopped so that the newer change is not overwritten unseen.
class RestoreConflictError : public MossleafError
{
public:
    RestoreConflictError();
};

} // namespace mossleaf
