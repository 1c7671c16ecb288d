/*
 * Tests LineNumberInput::parse, which reads an optional sign and ASCII digits, padded by blank
 * space, into a qint64, and gives nothing for any other input. The cases trim tabs, ideographic
 * spaces and no-break spaces but refuse a newline. They accept the whole qint64 range and refuse
 * overflow, non-ASCII digits, decimals, hex and a doubled sign.
 */
#include "Features/Editor/Pane/LineNumberInput.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(LineNumberInputTest, ReadsWholeNumbersBetweenBlanks)
{
    struct Case
    {
        QString input;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {" 12 ", 12},
        {"\t7\t", 7},
        {u"\u300012\u00A0"_qs, 12},
        {"+3", 3},
        {"-4", -4},
        {"0", 0},
        {"9223372036854775807", Q_INT64_C(9223372036854775807)},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"12\n", std::nullopt},
        {"\n12", std::nullopt},
        {"+-1", std::nullopt},
        {u"\u0661\u0662"_qs, std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LineNumberInput::parse(c.input), c.expected) << c.input.toStdString();
}

} // namespace
} // namespace mossleaf
