/*
 * Maps each export theme to its raw string and back through one constant table, and derives its
 * menu name and whether it is dark.
 */
#include "Features/Export/ExportTheme.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<ExportTheme, 2> table({{
    {ExportTheme::light, u"light"},
    {ExportTheme::dark, u"dark"},
}});

} // namespace

QString toString(ExportTheme value)
{
    return table.toString(value);
}

std::optional<ExportTheme> exportThemeFromString(QStringView text)
{
    return table.fromString(text);
}

QList<ExportTheme> allExportThemes()
{
    return table.allCases();
}

QString displayName(ExportTheme theme)
{
    // Any value other than dark gets the light name.
    return theme == ExportTheme::dark ? QStringLiteral("어둡게") : QStringLiteral("밝게");
}

bool isDark(ExportTheme theme)
{
    return theme == ExportTheme::dark;
}

} // namespace mossleaf
