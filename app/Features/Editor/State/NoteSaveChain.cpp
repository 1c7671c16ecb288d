/*
 * Guards every piece of chain state with one mutex per accessor, so the GUI thread can seed or
 * read it while the storage thread writes. `store` applies the edit on top of the recreated note
 * if there is one. It then keeps any unreadable stored body as a revision and saves against the
 * expected update time. If the save fails, it recreates a missing note or keeps the refused edits.
 */
#include "Features/Editor/State/NoteSaveChain.h"

#include "Services/NoteRevisionUseCase.h"
#include "Services/NoteUseCase.h"

namespace mossleaf {

Date NoteSaveChain::expectedUpdatedAt() const
{
    std::lock_guard lock(m_mutex);
    return m_expected;
}

void NoteSaveChain::setExpectedUpdatedAt(Date date)
{
    std::lock_guard lock(m_mutex);
    m_expected = date;
}

void NoteSaveChain::setBodyToPreserve(std::optional<Note> note)
{
    std::lock_guard lock(m_mutex);
    m_bodyToPreserve = std::move(note);
}

std::optional<Note> NoteSaveChain::takeBodyToPreserve()
{
    std::lock_guard lock(m_mutex);
    // Taking clears the body, so only the first write snapshots it; a failed snapshot puts it back
    // for the next attempt.
    return std::exchange(m_bodyToPreserve, std::nullopt);
}

std::optional<Note> NoteSaveChain::recreated() const
{
    std::lock_guard lock(m_mutex);
    return m_recreated;
}

void NoteSaveChain::setRecreated(const Note &note)
{
    std::lock_guard lock(m_mutex);
    m_recreated = note;
}

NoteSaveChain::Result NoteSaveChain::store(const NoteUseCase &notes,
                                           const NoteRevisionUseCase &revisions, const Note &base,
                                           const StagedEdit &edit, bool keepRefusedEdits)
{
    // Once a note has been recreated, each later edit lands on that new note instead of the
    // caller's base.
    const Note note = edit.appliedTo(recreated().value_or(base));
    if (std::optional<Note> unreadable = takeBodyToPreserve()) {
        try {
            // A note that is gone has no history to keep it in; it is recreated below.
            if (notes.note(note.id))
                revisions.createSnapshot(*unreadable, NoteRevisionReason::beforeLargeChange);
        } catch (...) {
            setBodyToPreserve(std::move(unreadable));
            throw;
        }
    }
    // The save succeeds only while the stored update time matches the expected one; the new time
    // then becomes the expectation for the chain's next write.
    if (notes.save(note, expectedUpdatedAt())) {
        setExpectedUpdatedAt(note.updatedAt);
        return {Outcome::written, notes.note(note.id).value_or(note)};
    }
    // A refused save with no stored note means the note was deleted, not overwritten by another
    // writer.
    if (!notes.note(note.id)) {
        const Note created = notes.recreateNote(note);
        setExpectedUpdatedAt(created.updatedAt);
        setRecreated(created);
        return {Outcome::recreated, created};
    }
    if (keepRefusedEdits)
        revisions.createSnapshot(note, NoteRevisionReason::beforeConflictResolution);
    return {Outcome::refused, note};
}

} // namespace mossleaf
