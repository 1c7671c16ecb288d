/*
 * Formats a date as the largest nonzero local calendar unit between it and now, in Korean, with a
 * suffix for future or past. format orders the two times so that calendarUnits always counts
 * forward. It then picks the first nonzero value among years, months, weeks, days, hours, minutes
 * and seconds.
 */
#include "RelativeDateFormatter.h"

#include <QDateTime>
#include <array>
#include <utility>

namespace mossleaf {

namespace {

// Whole calendar units from `from` to the later `to`, each taken before the next smaller one.
std::array<std::pair<qint64, const char *>, 7> calendarUnits(const QDateTime &from,
                                                             const QDateTime &to)
{
    qint64 years = to.date().year() - from.date().year();
    // The year difference overshoots when the anniversary has not come yet. For example, from 10
    // March to 5 January of the next year gives 1, but adding it passes `to`, so years becomes 0.
    if (from.addYears(int(years)) > to)
        --years;
    const QDateTime afterYears = from.addYears(int(years));
    qint64 months = (to.date().year() - afterYears.date().year()) * 12 + to.date().month() -
                    afterYears.date().month();
    if (afterYears.addMonths(int(months)) > to)
        --months;
    const QDateTime afterMonths = afterYears.addMonths(int(months));
    // Days are counted after whole years and months, and the excess over them is then taken in
    // seconds.
    qint64 days = afterMonths.daysTo(to);
    if (afterMonths.addDays(days) > to)
        --days;
    const qint64 seconds = afterMonths.addDays(days).secsTo(to);
    return {{{years, "년"},
             {months, "개월"},
             {days / 7, "주"},
             {days % 7, "일"},
             {seconds / 3600, "시간"},
             {seconds % 3600 / 60, "분"},
             {seconds % 60, "초"}}};
}

} // namespace

QString RelativeDateFormatter::format(Date date, Date now)
{
    const bool ahead = date > now;
    const QDateTime then = date.toDateTime().toLocalTime();
    const QDateTime current = now.toDateTime().toLocalTime();
    const auto units = ahead ? calendarUnits(current, then) : calendarUnits(then, current);
    // If every unit is zero, the zero-second unit stays, so equal dates give "0초 전".
    std::pair<qint64, const char *> shown = units.back();
    for (const auto &unit : units) {
        if (unit.first > 0) {
            shown = unit;
            break;
        }
    }
    return QString::number(shown.first) + QString::fromUtf8(shown.second) +
           (ahead ? QStringLiteral(" 후") : QStringLiteral(" 전"));
}

} // namespace mossleaf
