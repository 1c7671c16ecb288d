#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace mossleaf {

// The accent colour of the main window.
enum class ColorTheme { classic, rabbit, turtle, monkey };

const QList<ColorTheme> &allColorThemes();
QString rawValue(ColorTheme theme);
// Only an exact raw value names a theme.
std::optional<ColorTheme> colorThemeFromRawValue(const QString &rawValue);
QString title(ColorTheme theme);
QString emoji(ColorTheme theme);
// None for classic, which shows the desktop's accent colour.
std::optional<QColor> accentColor(ColorTheme theme);

} // namespace mossleaf
