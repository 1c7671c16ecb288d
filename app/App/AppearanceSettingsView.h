#pragma once

#include "App/AppearanceMode.h"
#include "App/ColorTheme.h"

#include <QHash>
#include <QWidget>

class QRadioButton;

namespace mossleaf {

class AppearanceSettingsStore;
class ThemeRow;

// The "모양" pane of the Settings window: the appearance mode as a radio group and one row per
// colour theme. Every choice goes to the store at once; there is nothing to confirm.
class AppearanceSettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize fixedSize{380, 340};

    explicit AppearanceSettingsView(AppearanceSettingsStore *store, QWidget *parent = nullptr);

    QRadioButton *modeButton(AppearanceMode mode) const { return m_modeButtons.value(mode); }
    ThemeRow *themeRow(ColorTheme theme) const { return m_themeRows.value(theme); }

private:
    void showStore();

    AppearanceSettingsStore *m_store;
    QHash<AppearanceMode, QRadioButton *> m_modeButtons;
    QHash<ColorTheme, ThemeRow *> m_themeRows;
};

} // namespace mossleaf
