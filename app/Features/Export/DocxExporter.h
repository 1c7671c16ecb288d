#pragma once

#include "Features/Export/ExportOptions.h"
#include "Storage/Note.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mossleaf {

struct EditorDocument;

// A note as a Word document: a WordprocessingML package of stored ZIP entries.
class DocxExporter
{
public:
    DocxExporter() = delete;

    // Throws AppError::exportFailed("DOCX") for a package past the ZIP format's 32-bit limits.
    static QByteArray exportNote(const QString &title, const EditorDocument &document,
                                 const std::optional<Note> &note, const ExportOptions &options);
};

} // namespace mossleaf
