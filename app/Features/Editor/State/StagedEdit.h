#pragma once

#include "Document/EditorDocument.h"
#include "Storage/Note.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace mossleaf {

// What a staged edit replaces in a note: a text note's document or a diagram's SVG bytes, with
// the title and plain text. The note itself is built when the edit is stored, off the GUI thread.
struct StagedEdit
{
    QString title;
    std::optional<EditorDocument> document;
    QByteArray svgBytes;
    QString plainText;

    // The note with this edit applied and the current time as update time; throws when the
    // document cannot be encoded.
    Note appliedTo(const Note &base) const;
};

} // namespace mossleaf
