#pragma once

#include "Foundation/Date.h"

#include <QString>
#include <QUuid>

namespace mossleaf {

// A note changed on both sides since its last sync. Its identity is the note's id.
struct SyncConflict
{
    QUuid noteID;
    QString localTitle;
    QString localPlainText;
    Date localUpdatedAt;
    QString remoteTitle;
    QString remotePlainText;
    Date remoteUpdatedAt;
    // Identifies the remote content the conflict showed, so keeping the local version never
    // overwrites a remote version that arrived after the user looked.
    QString remoteVersion;

    const QUuid &id() const { return noteID; }

    bool operator==(const SyncConflict &) const = default;
};

} // namespace mossleaf
