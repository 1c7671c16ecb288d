/*
 * Checks that Date writes whole seconds as UTC ISO 8601 text and reads it back, fractions
 * included, and returns no value for text that is not a date.
 */
#include "Foundation/Date.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using mossleaf::Date;

TEST(DateTest, Iso8601RoundTripsWholeSecondsInUtc)
{
    const Date date(1700000000.0);
    EXPECT_EQ(date.toIso8601(), "2023-11-14T22:13:20Z");
    EXPECT_EQ(Date::fromIso8601(date.toIso8601()), date);
    EXPECT_EQ(Date::fromIso8601("2023-11-14T22:13:20.250Z")->secondsSince1970(), 1700000000.25);
    EXPECT_FALSE(Date::fromIso8601("not a date").has_value());
}
