/*
 * Maps each widget family to its raw string through one table, and gives each family a fixed
 * window size and note cap; printing, parsing and listing the cases all go through that table.
 */
#include "WidgetFamily.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<WidgetFamily, 3> table({{
    {WidgetFamily::small, u"small"},
    {WidgetFamily::medium, u"medium"},
    {WidgetFamily::large, u"large"},
}});

} // namespace

QString toString(WidgetFamily value)
{
    return table.toString(value);
}

std::optional<WidgetFamily> widgetFamilyFromString(QStringView text)
{
    return table.fromString(text);
}

QList<WidgetFamily> allWidgetFamilies()
{
    return table.allCases();
}

QSize windowSize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return {170, 170};
    case WidgetFamily::medium:
        return {364, 170};
    case WidgetFamily::large:
        // Large breaks out so that the return after the switch also covers any value outside the
        // three cases.
        break;
    }
    return {364, 382};
}

int noteLimit(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return 1;
    case WidgetFamily::medium:
        return 3;
    case WidgetFamily::large:
        break;
    }
    return 7;
}

} // namespace mossleaf
