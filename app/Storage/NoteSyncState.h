#pragma once

#include "Foundation/Date.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// What a note looked like at its last successful sync, and when that was.
struct NoteSyncState
{
    QUuid noteID;
    std::optional<QString> lastSyncedContentHash;
    std::optional<Date> lastSyncedUpdatedAt;
    Date lastSyncedAt;
    std::optional<QString> remoteDeviceID;

    bool operator==(const NoteSyncState &) const = default;
};

} // namespace mossleaf
