#pragma once

#include <QString>

#include <optional>

namespace mossleaf {

// What the toolbar's menus show for the selection the page reported.
class ToolbarLabels
{
public:
    ToolbarLabels() = delete;

    // "제목 N" for a heading level, else "본문".
    static QString headingMenuTitle(const std::optional<qint64> &headingLevel);
    // The whole number at the start of a CSS size ("22.5pt" gives 22); nothing when the text
    // starts with no number, with digits of another script, fractions, or beyond 64 bits.
    static std::optional<qint64> currentFontSize(const std::optional<QString> &fontSize);
    // "Npt" for a known size, else "크기".
    static QString fontSizeMenuTitle(const std::optional<QString> &fontSize);
    // The first name of a CSS font-family list without its quotes, else "글꼴".
    static QString fontFamilyDisplayName(const std::optional<QString> &fontFamily);
    // The whole font-family text as the page reported it, else "글꼴".
    static QString fontFamilyToolTip(const std::optional<QString> &fontFamily);
    // The command of a mark button without one of its own: "toggle" and the mark name with its
    // first letter in upper case.
    static QString markCommand(const QString &markName);
};

} // namespace mossleaf
