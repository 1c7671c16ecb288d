/*
 * Converts SplitMode to and from its raw string through one table, so toString, parsing and the
 * list of cases always agree. isSplit and isVertical test the case directly.
 */
#include "Features/Workspace/SplitMode.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<SplitMode, 3> table({{
    {SplitMode::none, u"none"},
    {SplitMode::horizontal, u"horizontal"},
    {SplitMode::vertical, u"vertical"},
}});

} // namespace

QString toString(SplitMode value)
{
    return table.toString(value);
}

std::optional<SplitMode> splitModeFromString(QStringView text)
{
    return table.fromString(text);
}

QList<SplitMode> allSplitModes()
{
    return table.allCases();
}

bool isSplit(SplitMode value)
{
    return value != SplitMode::none;
}

bool isVertical(SplitMode value)
{
    return value == SplitMode::vertical;
}

} // namespace mossleaf
