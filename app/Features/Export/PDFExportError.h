#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// The page a PDF is printed from could not be loaded: it failed, its renderer ended, or it
// did not finish in time.
class PDFExportError : public MossleafError
{
public:
    PDFExportError();

    bool operator==(const PDFExportError &) const { return true; }
};

} // namespace mossleaf
