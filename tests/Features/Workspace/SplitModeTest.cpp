/*
 * Checks SplitMode's conversion to and from raw strings, its split and vertical predicates, and
 * that allSplitModes lists the modes in the table's order: none, horizontal, vertical.
 */
#include "Features/Workspace/SplitMode.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

TEST(SplitModeTest, CasesKeepTheirRawValuesOrderAndLayout)
{
    struct Case
    {
        SplitMode mode;
        const char *raw;
        bool isSplit;
        bool isVertical;
    };
    // Only vertical is both split and vertical; none is neither.
    const Case cases[] = {
        {SplitMode::none, "none", false, false},
        {SplitMode::horizontal, "horizontal", true, false},
        {SplitMode::vertical, "vertical", true, true},
    };
    QList<SplitMode> order;
    for (const Case &c : cases) {
        EXPECT_EQ(toString(c.mode), QString::fromUtf8(c.raw));
        EXPECT_EQ(splitModeFromString(QString::fromUtf8(c.raw)), c.mode);
        EXPECT_EQ(isSplit(c.mode), c.isSplit) << c.raw;
        EXPECT_EQ(isVertical(c.mode), c.isVertical) << c.raw;
        order.append(c.mode);
    }
    EXPECT_EQ(allSplitModes(), order);
}

TEST(SplitModeTest, OnlyExactRawValuesBuildAMode)
{
    // Parsing is exact: other casing, a leading space or an unknown word gives no mode.
    for (const char *raw : {"", "None", "HORIZONTAL", " vertical", "split"})
        EXPECT_FALSE(splitModeFromString(QString::fromUtf8(raw))) << raw;
}

} // namespace
