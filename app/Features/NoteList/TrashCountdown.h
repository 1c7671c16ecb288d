#pragma once

#include "Foundation/Date.h"

#include <QDateTime>

namespace mossleaf {

// Whole days left before a trashed note is purged, as its row shows them.
class TrashCountdown
{
public:
    TrashCountdown() = delete;

    // The purge date is deletedAt plus the retention in calendar days of now's time zone (same
    // wall-clock time, so a day across a clock change is 23 or 25 hours). Counts the whole days
    // from now until then, never midnights, and never less than 0; a trash time far in the
    // future counts as it stands.
    static int daysUntilAutoDelete(Date deletedAt, const QDateTime &now);
};

} // namespace mossleaf
