#pragma once

#include "Document/EditorDocument.h"
#include "Storage/Note.h"

#include <QString>
#include <optional>

namespace mossleaf {

// A note as a pane shows it: its body decoded off the GUI thread, or rebuilt from the plain text
// when it cannot be read.
struct PreparedNote
{
    Note note;
    std::optional<EditorDocument> document;
    bool bodyDecoded = true;
    QString svgText;

    static PreparedNote prepare(const Note &note);
};

} // namespace mossleaf
