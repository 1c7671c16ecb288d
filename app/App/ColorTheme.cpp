/*
 * Keeps one table of per-theme data and answers every lookup from it: the raw value, the title,
 * the emoji and an optional accent colour. The accessors index the table by the enum's integer
 * value, so the rows must stay in enum order. Parsing instead scans the table for an exact
 * raw-value match.
 */
#include "App/ColorTheme.h"

namespace mossleaf {

namespace {

struct ThemeInfo
{
    ColorTheme theme;
    const char *rawValue;
    const char *title;
    const char *emoji;
    std::optional<QColor> accent;
};

const QList<ThemeInfo> &themes()
{
    // Row order must match the declaration of ColorTheme: index 0 is classic, 1 is rabbit, 2 is
    // turtle and 3 is monkey.
    static const QList<ThemeInfo> infos{
        {ColorTheme::classic, "classic", "기본", "\u2B24", std::nullopt},
        {ColorTheme::rabbit, "rabbit", "토끼 테마", "\U0001F430",
         QColor::fromRgbF(1.0, 0.55, 0.66)},
        {ColorTheme::turtle, "turtle", "거북이 테마", "\U0001F422",
         QColor::fromRgbF(0.2, 0.55, 0.42)},
        {ColorTheme::monkey, "monkey", "원숭이 테마", "\U0001F435",
         QColor::fromRgbF(0.78, 0.51, 0.24)},
    };
    return infos;
}

const ThemeInfo &info(ColorTheme theme)
{
    // Indexes directly by the enumerator's value; for example, ColorTheme::turtle is 2 and reads
    // the third row.
    return themes()[static_cast<int>(theme)];
}

} // namespace

const QList<ColorTheme> &allColorThemes()
{
    static const QList<ColorTheme> all{ColorTheme::classic, ColorTheme::rabbit, ColorTheme::turtle,
                                       ColorTheme::monkey};
    return all;
}

QString rawValue(ColorTheme theme)
{
    return QString::fromLatin1(info(theme).rawValue);
}

std::optional<ColorTheme> colorThemeFromRawValue(const QString &value)
{
    for (const ThemeInfo &theme : themes()) {
        // An exact, case-sensitive comparison, so "Rabbit" or " rabbit" finds nothing and yields
        // nullopt.
        if (QLatin1String(theme.rawValue) == value)
            return theme.theme;
    }
    return std::nullopt;
}

QString title(ColorTheme theme)
{
    return QString::fromUtf8(info(theme).title);
}

QString emoji(ColorTheme theme)
{
    return QString::fromUtf8(info(theme).emoji);
}

std::optional<QColor> accentColor(ColorTheme theme)
{
    return info(theme).accent;
}

} // namespace mossleaf
