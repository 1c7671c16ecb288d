/*
 * Checks RelativeDateFormatter::format against a fixed local noon, giving offsets in seconds and
 * expecting Korean text that names one unit before or after now.
 */
#include "RelativeDateFormatter.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(RelativeDateFormatter, NamesTheLargestCalendarUnitInKorean)
{
    // Mid-July: no daylight-saving change lies within days of it in any zone.
    const Date now = Date::fromDateTime(QDateTime(QDate(2026, 7, 15), QTime(12, 0, 0)));
    const double minute = 60;
    const double hour = 3600;
    const double day = 86400;
    const struct
    {
        double offset;
        const char *expected;
    } cases[] = {
        {0, "0초 전"},
        {-1, "1초 전"},
        {-59, "59초 전"},
        {-3 * minute, "3분 전"},
        {-2 * hour - 5 * minute, "2시간 전"},
        {-day, "1일 전"},
        {-6 * day, "6일 전"},
        {-14 * day, "2주 전"},
        {-45 * day, "1개월 전"},
        {-400 * day, "1년 전"},
        {5 * minute, "5분 후"},
        {3 * day, "3일 후"},
        {800 * day, "2년 후"},
    };
    // The count is in whole units of the largest unit that fits: 2 hours 5 minutes reads as 2
    // hours, 14 days as 2 weeks, 45 days as 1 month and 400 days as 1 year.
    for (const auto &[offset, expected] : cases)
        EXPECT_EQ(RelativeDateFormatter::format(now.addingSeconds(offset), now),
                  QString::fromUtf8(expected))
            << offset;
    // The epoch, decades in the past, is still expressed in years.
    EXPECT_EQ(RelativeDateFormatter::format(Date(0), now), QStringLiteral("56년 전"));
    EXPECT_EQ(RelativeDateFormatter::format(Date(253402300799.0), now),
              QStringLiteral("7973년 후"));
}

} // namespace
} // namespace mossleaf
