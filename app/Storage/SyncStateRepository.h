#pragma once

#include "Storage/NoteSyncState.h"

#include <optional>

namespace mossleaf {

// Storage of per-note sync records. Every operation is synchronous, thread-safe and throws
// DatabaseError (or AppError documentCorrupted for a damaged row).
class SyncStateRepository
{
public:
    virtual ~SyncStateRepository() = default;

    virtual std::optional<NoteSyncState> fetchState(const QUuid &noteID) = 0;
    // Afterwards the note's stored record equals the given one; absent fields clear what was
    // stored.
    virtual void upsert(const NoteSyncState &state) = 0;
    virtual void deleteState(const QUuid &noteID) = 0;
};

} // namespace mossleaf
