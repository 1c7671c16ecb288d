#pragma once

#include "Storage/NoteRevision.h"

#include <QList>
#include <optional>

namespace mossleaf {

// Storage of revisions: insert, list, read and prune. Every operation is synchronous,
// thread-safe and throws DatabaseError (or AppError documentCorrupted for a damaged row).
class NoteRevisionRepository
{
public:
    virtual ~NoteRevisionRepository() = default;

    virtual void insert(const NoteRevision &revision) = 0;
    // Every revision of the note, newest first.
    virtual QList<NoteRevision> fetchRevisions(const QUuid &noteID) = 0;
    virtual std::optional<NoteRevision> fetchRevision(const QUuid &id) = 0;
    // Keeps the note's newest keepLatest revisions; 0 empties the history, a negative count
    // keeps everything.
    virtual void prune(const QUuid &noteID, qint64 keepLatest) = 0;
};

} // namespace mossleaf
