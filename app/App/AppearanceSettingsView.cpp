/*
 * Settings page with radio buttons for the appearance modes and a ThemeRow for each colour theme.
 * User clicks write to the store. The store's change signals call showStore, which redraws the
 * selection from the store. The view therefore never keeps its own copy of the choice, and the
 * selection also follows changes made elsewhere.
 */
#include "App/AppearanceSettingsView.h"

#include "App/AppearanceSettingsStore.h"
#include "App/ThemeRow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// Each section gets its own vertical layout, so callers can add rows through section->layout().
QGroupBox *makeSection(const QString &title, QWidget *parent)
{
    auto *section = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(section);
    layout->setSpacing(6);
    return section;
}

} // namespace

AppearanceSettingsView::AppearanceSettingsView(AppearanceSettingsStore *store, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    setFixedSize(fixedSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    // With the second stretch at the end, the two sections sit vertically centred in the
    // fixed-size page.
    layout->addStretch();

    QGroupBox *modes = makeSection(QStringLiteral("모드"), this);
    modes->setAccessibleName(QStringLiteral("모드"));
    // A QButtonGroup is exclusive by default, so checking one mode unchecks the others.
    auto *group = new QButtonGroup(this);
    for (AppearanceMode mode : allAppearanceModes()) {
        auto *button = new QRadioButton(title(mode), modes);
        group->addButton(button);
        modes->layout()->addWidget(button);
        m_modeButtons.insert(mode, button);
        // clicked is emitted only for user interaction, not for setChecked, so showStore's updates
        // do not loop back into the store.
        connect(button, &QRadioButton::clicked, this,
                [this, mode] { m_store->setAppearanceMode(mode); });
    }
    layout->addWidget(modes);

    QGroupBox *themes = makeSection(QStringLiteral("색상 테마"), this);
    for (ColorTheme theme : allColorThemes()) {
        auto *row = new ThemeRow(theme, themes);
        themes->layout()->addWidget(row);
        m_themeRows.insert(theme, row);
        // Also for the chosen theme: the store then stores it again.
        connect(row, &ThemeRow::clicked, this, [this, theme] { m_store->setColorTheme(theme); });
    }
    layout->addWidget(themes);
    layout->addStretch();

    // Both signals redraw the whole page, which covers modes and themes at once.
    connect(store, &AppearanceSettingsStore::appearanceModeChanged, this,
            &AppearanceSettingsView::showStore);
    connect(store, &AppearanceSettingsStore::colorThemeChanged, this,
            &AppearanceSettingsView::showStore);
    showStore();
}

void AppearanceSettingsView::showStore()
{
    // Every mode got a button in the loop above, so the lookup always finds one.
    m_modeButtons.value(m_store->appearanceMode())->setChecked(true);
    for (auto it = m_themeRows.cbegin(); it != m_themeRows.cend(); ++it)
        it.value()->setChosen(it.key() == m_store->colorTheme());
}

} // namespace mossleaf
