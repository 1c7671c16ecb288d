#include "Services/NoteRevisionUseCase.h"

#include "Services/NoteUseCase.h"
#include "Services/RestoreConflictError.h"
#include "Services/SearchIndexService.h"
#include "Storage/AppError.h"
#include "Storage/NoteRepository.h"
#include "Storage/NoteRevisionRepository.h"

namespace mossleaf {

NoteRevisionUseCase::NoteRevisionUseCase(std::shared_ptr<NoteRevisionRepository> revisionRepository,
                                         std::shared_ptr<NoteRepository> noteRepository,
                                         std::shared_ptr<SearchIndexService> searchIndex)
    : m_revisionRepository(std::move(revisionRepository)),
      m_noteRepository(std::move(noteRepository)), m_searchIndex(std::move(searchIndex))
{
}

QList<NoteRevision> NoteRevisionUseCase::revisions(const QUuid &noteID) const
{
    return m_revisionRepository->fetchRevisions(noteID);
}

NoteRevision NoteRevisionUseCase::createSnapshot(const Note &note, NoteRevisionReason reason) const
{
    NoteRevision revision;
    revision.noteID = note.id;
    revision.documentJSON = note.documentJSON;
    revision.plainText = note.plainText;
    revision.reason = reason;
    m_revisionRepository->insert(revision);
    m_revisionRepository->prune(note.id, maxRevisionsPerNote);
    return revision;
}

Note NoteRevisionUseCase::restore(const QUuid &revisionID) const
{
    const std::optional<NoteRevision> revision = m_revisionRepository->fetchRevision(revisionID);
    if (!revision)
        throw AppError::documentCorrupted();
    const std::optional<Note> current = m_noteRepository->fetchNote(revision->noteID);
    if (!current)
        throw AppError::documentCorrupted();

    Note restored = *current;
    restored.documentJSON = revision->documentJSON;
    restored.plainText = revision->plainText;
    restored.contentHash = NoteUseCase::contentHash(restored.plainText);
    restored.updatedAt = Date::now();
    // The write comes first and is guarded by the update time just read: a save landing in
    // between is neither overwritten nor followed by a stray safety copy, and the history (with
    // the revision being restored) is left as it was.
    if (!m_noteRepository->update(restored, current->updatedAt))
        throw RestoreConflictError();
    try {
        createSnapshot(*current, NoteRevisionReason::beforeRestore);
    } catch (...) {
        // Without its safety copy the restore must not stand: put the replaced text back,
        // unless someone saved the note since.
        try {
            m_noteRepository->update(*current, restored.updatedAt);
        } catch (...) {
            // The restored text stays stored after all, so its index row has to follow it.
            m_searchIndex->reindexNoteAfterWrite(restored.id);
            throw;
        }
        throw;
    }
    m_searchIndex->reindexNoteAfterWrite(restored.id);
    return restored;
}

} // namespace mossleaf
