#pragma once

#include "Storage/Note.h"
#include "Storage/NoteRevision.h"
#include "Storage/NoteRevisionReason.h"

#include <QList>
#include <QUuid>
#include <memory>

namespace mossleaf {

class NoteRepository;
class NoteRevisionRepository;
class SearchIndexService;

// The version history of notes: snapshots with a reason, pruned to the newest ones, and the
// restore of a note's body and text from one of them.
class NoteRevisionUseCase
{
public:
    static constexpr int maxRevisionsPerNote = 20;
    static constexpr double periodicSnapshotInterval = 300.0;

    NoteRevisionUseCase(std::shared_ptr<NoteRevisionRepository> revisionRepository,
                        std::shared_ptr<NoteRepository> noteRepository,
                        std::shared_ptr<SearchIndexService> searchIndex);

    // Newest first.
    QList<NoteRevision> revisions(const QUuid &noteID) const;
    NoteRevision createSnapshot(const Note &note, NoteRevisionReason reason) const;
    // Writes the revision's body and text and keeps the replaced state as a beforeRestore
    // revision, both or neither. Throws AppError documentCorrupted when the revision or its note
    // is gone, and RestoreConflictError when the note was saved meanwhile (nothing changes then).
    Note restore(const QUuid &revisionID) const;

private:
    std::shared_ptr<NoteRevisionRepository> m_revisionRepository;
    std::shared_ptr<NoteRepository> m_noteRepository;
    std::shared_ptr<SearchIndexService> m_searchIndex;
};

} // namespace mossleaf
