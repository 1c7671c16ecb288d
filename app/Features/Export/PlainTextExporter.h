#pragma once

#include "Features/Export/ExportOptions.h"
#include "Storage/Note.h"

#include <QString>

#include <optional>

namespace mossleaf {

// A note as plain text: an optional underlined title, an optional dates block and the body.
class PlainTextExporter
{
public:
    PlainTextExporter() = delete;

    // Reads only includeTitle and includeDates of the options; the body is written unchanged.
    static QString exportNote(const QString &title, const QString &body,
                              const std::optional<Note> &note, const ExportOptions &options);
};

} // namespace mossleaf
