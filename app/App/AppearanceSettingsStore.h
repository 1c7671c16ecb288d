#pragma once

#include "App/AppearanceMode.h"
#include "App/ColorTheme.h"

#include <QObject>
#include <QString>

namespace mossleaf {

// The appearance mode and colour theme the user chose, kept in the user's settings. Loading
// writes nothing back, so an unrecognised stored string stays until the user picks a value;
// every assignment, also of the current value, notifies and stores.
class AppearanceSettingsStore : public QObject
{
    Q_OBJECT

public:
    static const QString appearanceModeKey;
    static const QString colorThemeKey;

    explicit AppearanceSettingsStore(QObject *parent = nullptr);

    AppearanceMode appearanceMode() const { return m_appearanceMode; }
    void setAppearanceMode(AppearanceMode mode);
    ColorTheme colorTheme() const { return m_colorTheme; }
    void setColorTheme(ColorTheme theme);

Q_SIGNALS:
    void appearanceModeChanged();
    void colorThemeChanged();

private:
    AppearanceMode m_appearanceMode;
    ColorTheme m_colorTheme;
};

} // namespace mossleaf
