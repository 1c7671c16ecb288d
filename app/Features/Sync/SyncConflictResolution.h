#pragma once

namespace mossleaf {

// The user's choice for settling a conflict.
enum class SyncConflictResolution {
    // The local note overwrites the provider's copy.
    keepLocal,
    // The provider's copy overwrites the local note.
    keepRemote,
    // The provider's version becomes a new local note, then the local note overwrites it.
    keepBoth,
};

} // namespace mossleaf
