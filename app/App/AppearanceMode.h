#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace mossleaf {

// Whether the main window follows the desktop, or stays light or dark.
enum class AppearanceMode { system, light, dark };

const QList<AppearanceMode> &allAppearanceModes();
QString rawValue(AppearanceMode mode);
// Only an exact raw value, capitals included, names a mode.
std::optional<AppearanceMode> appearanceModeFromRawValue(const QString &rawValue);
QString title(AppearanceMode mode);
// Dark or not; none for system, which follows the desktop.
std::optional<bool> prefersDark(AppearanceMode mode);

} // namespace mossleaf
