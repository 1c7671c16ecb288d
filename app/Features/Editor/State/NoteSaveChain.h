#pragma once

#include "Features/Editor/State/StagedEdit.h"
#include "Foundation/Date.h"
#include "Storage/Note.h"

#include <mutex>
#include <optional>

namespace mossleaf {

class NoteRevisionUseCase;
class NoteUseCase;

// The writes of one note as one pane showed it, shared with the storage thread: the update time
// the next write expects, and a stored body the pane could not read, which is kept as a revision
// before it is first overwritten. Every write runs on the storage thread, in order.
class NoteSaveChain
{
public:
    enum class Outcome {
        written,
        // Another writer stored the note first; nothing was written.
        refused,
        // The note was gone, so the edits became a new note.
        recreated,
    };
    struct Result
    {
        Outcome outcome = Outcome::refused;
        // The stored row after the write (trash, favourite and folder as stored), the new note
        // when one was created, or the refused note.
        Note note;
    };

    Date expectedUpdatedAt() const;
    void setExpectedUpdatedAt(Date date);
    void setBodyToPreserve(std::optional<Note> note);

    // Stores the edit over `base` while the stored note still has the expected update time.
    // Refused edits are kept as a revision when `keepRefusedEdits`; edits of a note that no
    // longer exists are stored as a new note, which then receives every later write of the
    // chain. Throws what storage throws.
    Result store(const NoteUseCase &notes, const NoteRevisionUseCase &revisions, const Note &base,
                 const StagedEdit &edit, bool keepRefusedEdits);

private:
    std::optional<Note> takeBodyToPreserve();
    std::optional<Note> recreated() const;
    void setRecreated(const Note &note);

    mutable std::mutex m_mutex;
    Date m_expected;
    std::optional<Note> m_bodyToPreserve;
    // The new note that took the place of a note found gone; later writes go there.
    std::optional<Note> m_recreated;
};

} // namespace mossleaf
