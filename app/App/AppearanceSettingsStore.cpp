/*
 * Holds the chosen appearance mode and colour theme in memory, loaded once from the default
 * QSettings at construction. Each setter updates the field, emits its signal and then writes the
 * raw value back.
 */
#include "App/AppearanceSettingsStore.h"

#include <QSettings>

namespace mossleaf {

const QString AppearanceSettingsStore::appearanceModeKey =
    QStringLiteral("Mossleaf.appearanceMode");
const QString AppearanceSettingsStore::colorThemeKey = QStringLiteral("Mossleaf.colorTheme");

AppearanceSettingsStore::AppearanceSettingsStore(QObject *parent) : QObject(parent)
{
    const QSettings settings;
    // A missing or unrecognised string parses to nullopt and falls back to system; the theme falls
    // back to classic in the same way.
    m_appearanceMode = appearanceModeFromRawValue(settings.value(appearanceModeKey).toString())
                           .value_or(AppearanceMode::system);
    m_colorTheme = colorThemeFromRawValue(settings.value(colorThemeKey).toString())
                       .value_or(ColorTheme::classic);
}

void AppearanceSettingsStore::setAppearanceMode(AppearanceMode mode)
{
    m_appearanceMode = mode;
    // The field is updated before the signal, so slots read the new value through the getter; the
    // settings write follows the emission.
    Q_EMIT appearanceModeChanged();
    QSettings().setValue(appearanceModeKey, rawValue(mode));
}

void AppearanceSettingsStore::setColorTheme(ColorTheme theme)
{
    m_colorTheme = theme;
    Q_EMIT colorThemeChanged();
    QSettings().setValue(colorThemeKey, rawValue(theme));
}

} // namespace mossleaf
