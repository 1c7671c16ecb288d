/*
 * Builds the note an edit stores, from the document when one is set and from the SVG bytes
 * otherwise.
 */
#include "Features/Editor/State/StagedEdit.h"

#include "Services/NoteUseCase.h"

namespace mossleaf {

Note StagedEdit::appliedTo(const Note &base) const
{
    if (document)
        return NoteUseCase::updatedNote(base, title, *document, plainText);
    return NoteUseCase::updatedNote(base, title, svgBytes, plainText);
}

} // namespace mossleaf
