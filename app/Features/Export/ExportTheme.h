#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace mossleaf {

// The colour scheme of exports made from the editor page.
enum class ExportTheme { light, dark };

QString toString(ExportTheme value);
std::optional<ExportTheme> exportThemeFromString(QStringView text);
QList<ExportTheme> allExportThemes();
QString displayName(ExportTheme theme);
bool isDark(ExportTheme theme);

} // namespace mossleaf
