/*
 * Checks TrashCountdown::daysUntilAutoDelete, which gives the whole days left before a trashed
 * note is purged. Purging falls thirty calendar days after deletion. The count drops by one only
 * when a full day has passed, not at each midnight. It never goes below zero, and a daylight
 * saving change keeps the purge at the same wall-clock time.
 */
#include "Features/NoteList/TrashCountdown.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Seconds in a day, used to place deletion times.
constexpr double day = 86400;

TEST(TrashCountdownTest, CountsWholeDaysLeftAndNeverBelowZero)
{
    const QDateTime now(QDate(2024, 6, 10), QTime(15, 20), QTimeZone("Asia/Seoul"));
    const Date nowDate = Date::fromDateTime(now);
    struct Case
    {
        double trashedSecondsAgo;
        int days;
    };
    // Days left are whole days of the thirty-day span still to run, rounded down. Trashed one
    // second ago leaves 30 days less one second, so 29. Trashed one day and one second ago leaves
    // 28. A deletion time ten days ahead leaves 40. Both extremes of ±1e300 give 0.
    for (const Case &countdown :
         {Case{1, 29}, Case{day - 1, 29}, Case{day, 29}, Case{day + 1, 28}, Case{29 * day + 60, 0},
          Case{30 * day, 0}, Case{400 * day, 0}, Case{50 * 365 * day, 0}, Case{-10 * day, 40},
          Case{-1e300, 0}, Case{1e300, 0}}) {
        // addingSeconds with the negated age places the deletion that far before now; the streamed
        // age names a failing case.
        EXPECT_EQ(TrashCountdown::daysUntilAutoDelete(
                      nowDate.addingSeconds(-countdown.trashedSecondsAgo), now),
                  countdown.days)
            << countdown.trashedSecondsAgo;
    }
}

TEST(TrashCountdownTest, CountsElapsedDaysNotMidnights)
{
    const QTimeZone seoul("Asia/Seoul");
    // 28 days and 15 minutes are left, though 29 midnights lie ahead.
    const QDateTime trashed(QDate(2024, 6, 1), QTime(0, 5), seoul);
    const QDateTime now(QDate(2024, 6, 2), QTime(23, 50), seoul);
    EXPECT_EQ(TrashCountdown::daysUntilAutoDelete(Date::fromDateTime(trashed), now), 28);
}

TEST(TrashCountdownTest, ADaylightSavingChangeKeepsTheWallClockTime)
{
    const QTimeZone berlin("Europe/Berlin");
    // The purge is 14 April 12:00, thirty calendar days after 15 March 12:00 across the
    // 31 March change. From 30 March 12:00 that is 15 calendar days, one hour short of
    // 15 × 24 hours.
    const QDateTime trashed(QDate(2024, 3, 15), QTime(12, 0), berlin);
    const Date deletedAt = Date::fromDateTime(trashed);
    struct Case
    {
        QDateTime now;
        int days;
    };
    // At 12:00 on 30 March, 15 is expected though only 359 hours remain. Half an hour later it
    // drops to 14, and half an hour before the 14 April purge it is 0.
    for (const Case &countdown : {Case{QDateTime(QDate(2024, 3, 30), QTime(12, 0), berlin), 15},
                                  Case{QDateTime(QDate(2024, 3, 30), QTime(12, 30), berlin), 14},
                                  Case{QDateTime(QDate(2024, 4, 13), QTime(12, 0), berlin), 1},
                                  Case{QDateTime(QDate(2024, 4, 14), QTime(11, 30), berlin), 0}}) {
        EXPECT_EQ(TrashCountdown::daysUntilAutoDelete(deletedAt, countdown.now), countdown.days)
            << countdown.now.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
