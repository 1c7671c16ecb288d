/*
 * Maps each colour kind to its fixed title, help text, palette, default colour, settings key and
 * clear-entry title, each set built once as a static.
 */
#include "Features/Editor/Toolbar/ColorSplitKind.h"

#include "Features/Editor/Toolbar/ColorPalettes.h"

namespace mossleaf {

const ColorSplitKindInfo &ColorSplitKindInfo::of(ColorSplitKind kind)
{
    // Both defaults are entries of their own palette: #DC2626 is in the text list and #FFF59D is
    // first in the highlight list.
    static const ColorSplitKindInfo text{
        QStringLiteral("글자색"),
        QStringLiteral("선택한 글자의 색을 바꿉니다"),
        ColorPalettes::text(),
        QStringLiteral("#DC2626"),
        QStringLiteral("mossleaf.toolbar.lastTextColor"),
        QStringLiteral("글자색 지우기"),
    };
    static const ColorSplitKindInfo highlight{
        QStringLiteral("형광펜"),
        QStringLiteral("선택한 글자 뒤에 배경색을 칠합니다"),
        ColorPalettes::highlight(),
        QStringLiteral("#FFF59D"),
        QStringLiteral("mossleaf.toolbar.lastHighlightColor"),
        QStringLiteral("형광펜 지우기"),
    };
    // Any kind other than text gets the highlight info.
    return kind == ColorSplitKind::text ? text : highlight;
}

} // namespace mossleaf
