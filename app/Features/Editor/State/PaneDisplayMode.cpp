/*
 * Converts PaneDisplayMode to and from its raw string through one two-entry table, and gives each
 * mode its user-facing label.
 */
#include "Features/Editor/State/PaneDisplayMode.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<PaneDisplayMode, 2> table({{
    {PaneDisplayMode::edit, u"edit"},
    {PaneDisplayMode::preview, u"preview"},
}});

} // namespace

QString toString(PaneDisplayMode value)
{
    return table.toString(value);
}

std::optional<PaneDisplayMode> paneDisplayModeFromString(QStringView text)
{
    return table.fromString(text);
}

QString label(PaneDisplayMode value)
{
    switch (value) {
    case PaneDisplayMode::edit:
        return QStringLiteral("편집");
    case PaneDisplayMode::preview:
        return QStringLiteral("미리보기");
    }
    // Reached only for a value outside the enum's cases, which then gets an empty label.
    return QString();
}

} // namespace mossleaf
