#pragma once

#include "Features/Export/ExportOptions.h"
#include "Storage/Note.h"

#include <QString>

#include <optional>

namespace mossleaf {

// The standalone page around the HTML the editor page rendered: the exported HTML file and
// the input of the RTF, RTFD and PDF writers.
class ExportHTMLTemplate
{
public:
    ExportHTMLTemplate() = delete;

    // "editor.css" of the editor page folder as text; empty when it cannot be read.
    static QString readStylesheet(const std::optional<QString> &editorDirectory);

    // The body HTML and the stylesheet go in unchanged; every text of the note is escaped.
    static QString make(const QString &title, const QString &bodyHTML,
                        const std::optional<Note> &note, const ExportOptions &options,
                        const QString &stylesheet);
};

} // namespace mossleaf
