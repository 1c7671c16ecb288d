/*
 * Tags the result of one note's sync with one of four kinds, holding a conflict only for the
 * conflict kind.
 */
#pragma once

#include "Features/Sync/SyncConflict.h"

#include <optional>

namespace mossleaf {

// The result of syncing one note; a conflict carries what differs.
struct SyncOutcome
{
    enum class Kind { conflict, upToDate, uploaded, downloaded };

    // A default-constructed outcome equals upToDate().
    Kind kind = Kind::upToDate;
    std::optional<SyncConflict> conflict;

    static SyncOutcome conflicting(SyncConflict conflict) { return {Kind::conflict, conflict}; }
    static SyncOutcome upToDate() { return {Kind::upToDate, std::nullopt}; }
    static SyncOutcome uploaded() { return {Kind::uploaded, std::nullopt}; }
    static SyncOutcome downloaded() { return {Kind::downloaded, std::nullopt}; }

    // Two conflict outcomes are equal only when their conflicts match in every field.
    bool operator==(const SyncOutcome &) const = default;
};

} // namespace mossleaf
