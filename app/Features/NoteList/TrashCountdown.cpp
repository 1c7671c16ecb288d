#include "Features/NoteList/TrashCountdown.h"

#include "Services/NoteUseCase.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mossleaf {

namespace {

// About 30 million years either side of 1970.
constexpr double maximumSeconds = 1e15;

} // namespace

int TrashCountdown::daysUntilAutoDelete(Date deletedAt, const QDateTime &now)
{
    // Beyond what QDateTime holds (a damaged or foreign value): nothing sensible to count.
    if (!std::isfinite(deletedAt.secondsSince1970()) ||
        std::abs(deletedAt.secondsSince1970()) > maximumSeconds)
        return 0;
    const QDateTime trashed = deletedAt.toDateTime().toTimeZone(now.timeZone());
    if (!trashed.isValid() || !now.isValid())
        return 0;
    QDateTime purge = trashed.addDays(NoteUseCase::defaultTrashRetentionDays);
    if (!purge.isValid())
        purge = trashed;
    if (purge <= now)
        return 0;
    qint64 days = now.date().daysTo(purge.date());
    if (now.addDays(days) > purge)
        --days;
    return int(std::clamp<qint64>(days, 0, std::numeric_limits<int>::max()));
}

} // namespace mossleaf
