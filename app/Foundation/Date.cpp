/*
 * Converts between the stored double of seconds since 1970 and QDateTime or ISO 8601 text.
 */
#include "Foundation/Date.h"

#include <cmath>

namespace mossleaf {

Date Date::now()
{
    return Date(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

Date Date::fromDateTime(const QDateTime &dateTime)
{
    return Date(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

std::optional<Date> Date::fromIso8601(const QString &text)
{
    // The form with milliseconds is tried first, then the plain one.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return fromDateTime(parsed);
}

QDateTime Date::toDateTime() const
{
    // Rounded to the nearest millisecond, the finest unit QDateTime keeps.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_seconds * 1000.0)), Qt::UTC);
}

QString Date::toIso8601() const
{
    // Floored to whole seconds: 12.9 gives 12 and -0.5 gives -1.
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(m_seconds)), Qt::UTC)
        .toString(Qt::ISODate);
}

} // namespace mossleaf
