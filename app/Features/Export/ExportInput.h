#pragma once

#include "Document/EditorDocument.h"
#include "Features/Export/ExportOptions.h"
#include "Storage/Note.h"

#include <QString>

namespace mossleaf {

// Everything a writer may read of one export.
struct ExportInput
{
    Note note;
    // As the editor pane shows it; may be empty.
    QString title;
    EditorDocument document;
    ExportOptions options;
    // The standalone HTML page; filled only for the formats made from it.
    QString pageHTML;
};

} // namespace mossleaf
