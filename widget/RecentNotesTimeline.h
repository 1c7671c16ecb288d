#pragma once

#include "Foundation/Date.h"
#include "RecentNotesEntry.h"

#include <QList>

namespace mossleaf {

// The entries to show and when to read the snapshot again.
struct RecentNotesTimeline
{
    QList<RecentNotesEntry> entries;
    Date reloadAfter;
};

} // namespace mossleaf
