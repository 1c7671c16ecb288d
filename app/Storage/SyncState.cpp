/*
 * Converts SyncState to and from its stored raw string through one five-entry table, which also
 * supplies the list of every case.
 */
#include "Storage/SyncState.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// These strings are what is stored, so changing one would leave rows already written unreadable.
constexpr RawStringTable<SyncState, 5> table({{
    {SyncState::notSynced, u"notSynced"},
    {SyncState::syncing, u"syncing"},
    {SyncState::synced, u"synced"},
    {SyncState::conflict, u"conflict"},
    {SyncState::error, u"error"},
}});

} // namespace

QString toString(SyncState value)
{
    return table.toString(value);
}

std::optional<SyncState> syncStateFromString(QStringView text)
{
    return table.fromString(text);
}

QList<SyncState> allSyncStates()
{
    return table.allCases();
}

} // namespace mossleaf
