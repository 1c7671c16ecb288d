#pragma once

#include "Features/Export/ExportOutput.h"

#include <QString>

namespace mossleaf {

// Puts an export's content at the place the user chose, replacing what was there only once the
// new content is complete: a file through QSaveFile, a package built in a hidden sibling folder
// and then swapped in. Whatever was there survives any failure.
class ExportFileWriter
{
public:
    ExportFileWriter() = delete;

    // Throws FileSystemError with the system's reason.
    static void write(const QString &path, const ExportOutput &output);
};

} // namespace mossleaf
