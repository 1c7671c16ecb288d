#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// A note's sync status. Stored and exchanged as the raw string of its case.
enum class SyncState { notSynced, syncing, synced, conflict, error };

QString toString(SyncState value);
// Exact match, letter case included; nullopt for any other text.
std::optional<SyncState> syncStateFromString(QStringView text);
QList<SyncState> allSyncStates();

} // namespace mossleaf
