/*
 * Pins what DateFormatting::format prints for a given moment, locale and time zone: a Korean
 * medium date with a short time, the wall clock following the zone, and a full four-digit year in
 * several locales.
 */
#include "Services/DateFormatting.h"

#include "QtPrinters.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

TEST(DateFormattingTest, KoreanMediumDateAndShortTime)
{
    const QTimeZone seoul("Asia/Seoul");
    // Seoul is UTC+9, so 14:07 there is 05:07 UTC, which the second check expects as "오전 5:07".
    const Date afternoon = Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7), seoul));
    EXPECT_EQ(
        DateFormatting::format(afternoon, QLocale(QLocale::Korean, QLocale::SouthKorea), seoul),
        QStringLiteral("2024. 3. 5. 오후 2:07"));
    // The same moment in another zone shows that zone's wall clock.
    EXPECT_EQ(DateFormatting::format(afternoon, QLocale(QLocale::Korean, QLocale::SouthKorea),
                                     QTimeZone::utc()),
              QStringLiteral("2024. 3. 5. 오전 5:07"));
}

TEST(DateFormattingTest, EveryLocaleShowsTheFullYear)
{
    const Date date = Date::fromDateTime(QDateTime(QDate(2031, 11, 9), QTime(9, 5), Qt::UTC));
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Japanese, QLocale::Japan)}) {
        const QString text = DateFormatting::format(date, locale, QTimeZone::utc());
        EXPECT_TRUE(text.contains(QStringLiteral("2031"))) << text.toStdString();
        // Rejects output where the year runs straight into a following digit.
        EXPECT_FALSE(text.contains(QStringLiteral("20312"))) << text.toStdString();
    }
}

} // namespace
