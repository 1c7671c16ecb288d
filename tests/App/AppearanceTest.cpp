/*
 * Tests the appearance settings. AppearanceSettingsStore reads and writes its mode and theme keys
 * in QSettings. Each theme has an accent colour, symbol and title, and SystemColorScheme turns the
 * desktop portal's colour-scheme value into a preference. MainWindowAppearance applies a palette
 * to one main window and its child dialogs, and the settings view and dialog edit these choices.
 * MainWindowAppearanceTest builds a window, a store and a detached system scheme before the
 * appearance that takes all three. A store change or a fed portal value then shows in the window's
 * palette before the next check, with no event loop turn.
 */
#include "App/AppearancePalette.h"
#include "App/AppearanceSettingsStore.h"
#include "App/AppearanceSettingsView.h"
#include "App/MainWindowAppearance.h"
#include "App/SettingsDialog.h"
#include "App/SystemColorScheme.h"
#include "App/ThemeRow.h"

#include <QApplication>
#include <QDBusVariant>
#include <QDialog>
#include <QMainWindow>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Reads one key directly from default QSettings, the same storage the store writes to.
QVariant stored(const QString &key)
{
    return QSettings().value(key);
}

TEST(AppearanceSettingsStoreTest, UnrecognisedStoredStringsFallBackAndStayAsStored)
{
    struct Case
    {
        std::optional<QString> mode;
        std::optional<QString> theme;
        AppearanceMode expectedMode;
        ColorTheme expectedTheme;
    };
    // Matching is exact and case-sensitive. "Dark", "x", an empty string and a leading space all
    // fall back to system and classic, the same defaults as missing keys.
    const Case cases[] = {
        {std::nullopt, std::nullopt, AppearanceMode::system, ColorTheme::classic},
        {"dark", "rabbit", AppearanceMode::dark, ColorTheme::rabbit},
        {"light", "monkey", AppearanceMode::light, ColorTheme::monkey},
        {"Dark", "Rabbit", AppearanceMode::system, ColorTheme::classic},
        {"x", "", AppearanceMode::system, ColorTheme::classic},
        {"", " turtle", AppearanceMode::system, ColorTheme::classic},
    };
    for (const Case &c : cases) {
        QSettings settings;
        // Every key is cleared, so each case sees only the values it sets.
        settings.clear();
        if (c.mode)
            settings.setValue(AppearanceSettingsStore::appearanceModeKey, *c.mode);
        if (c.theme)
            settings.setValue(AppearanceSettingsStore::colorThemeKey, *c.theme);
        const AppearanceSettingsStore store;
        EXPECT_EQ(store.appearanceMode(), c.expectedMode);
        EXPECT_EQ(store.colorTheme(), c.expectedTheme);
        // Reading writes nothing: a missing key stays missing, and an unrecognised string stays as
        // stored.
        EXPECT_EQ(settings.contains(AppearanceSettingsStore::appearanceModeKey),
                  c.mode.has_value());
        if (c.mode)
            EXPECT_EQ(stored(AppearanceSettingsStore::appearanceModeKey).toString(), *c.mode);
        if (c.theme)
            EXPECT_EQ(stored(AppearanceSettingsStore::colorThemeKey).toString(), *c.theme);
    }
}

TEST(AppearanceSettingsStoreTest, EveryAssignmentNotifiesAndStoresItsOwnKey)
{
    AppearanceSettingsStore store;
    QSignalSpy modes(&store, &AppearanceSettingsStore::appearanceModeChanged);
    QSignalSpy themes(&store, &AppearanceSettingsStore::colorThemeChanged);
    // Setting the theme stores only the theme key. The mode key is still absent afterwards.
    store.setColorTheme(ColorTheme::classic);
    EXPECT_EQ(themes.count(), 1);
    EXPECT_EQ(stored(AppearanceSettingsStore::colorThemeKey).toString(), "classic");
    EXPECT_FALSE(QSettings().contains(AppearanceSettingsStore::appearanceModeKey));
    // Assigning the same value again still emits colorThemeChanged, so assignments are not
    // filtered by equality.
    store.setColorTheme(ColorTheme::classic);
    EXPECT_EQ(themes.count(), 2);
    store.setAppearanceMode(AppearanceMode::dark);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(stored(AppearanceSettingsStore::appearanceModeKey).toString(), "dark");
    // A fresh store reads dark back from the settings.
    EXPECT_EQ(AppearanceSettingsStore().appearanceMode(), AppearanceMode::dark);
}

TEST(ColorThemeTest, AccentsAndTexts)
{
    // Three themes carry fixed accents. Classic has none, which is why its palette uses the
    // application's own highlight further on.
    EXPECT_EQ(accentColor(ColorTheme::rabbit), QColor::fromRgbF(1.0, 0.55, 0.66));
    EXPECT_EQ(accentColor(ColorTheme::turtle), QColor::fromRgbF(0.2, 0.55, 0.42));
    EXPECT_EQ(accentColor(ColorTheme::monkey), QColor::fromRgbF(0.78, 0.51, 0.24));
    EXPECT_EQ(accentColor(ColorTheme::classic), std::nullopt);
    EXPECT_EQ(emoji(ColorTheme::classic), QString(QChar(0x2B24)));
    EXPECT_EQ(emoji(ColorTheme::rabbit), QString::fromUcs4(U"\U0001F430"));
    EXPECT_EQ(title(ColorTheme::turtle), QStringLiteral("거북이 테마"));
    EXPECT_EQ(title(AppearanceMode::system), QStringLiteral("시스템 설정과 동기화"));
}

TEST(SystemColorSchemeTest, PortalValuesOfTheRightTypeOnly)
{
    struct Case
    {
        QVariant value;
        std::optional<bool> prefersDark;
    };
    // Only an unsigned int, bare or inside a QDBusVariant, is read: 1 gives dark and 2 gives
    // light. Zero, other numbers, a signed int, a string and an empty value give no preference.
    const Case cases[] = {
        {QVariant::fromValue(1u), true},
        {QVariant::fromValue(2u), false},
        {QVariant::fromValue(0u), std::nullopt},
        {QVariant::fromValue(7u), std::nullopt},
        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(1u))), true},
        {QVariant(1), std::nullopt},
        {QVariant(QStringLiteral("1")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SystemColorScheme::preferenceFromPortalValue(c.value), c.prefersDark)
            << c.value.typeName();
}

class MainWindowAppearanceTest : public testing::Test
{
protected:
    // Members are built in declaration order, so window, store and scheme all exist before
    // appearance takes their addresses.
    MainWindowAppearanceTest()
        : systemScheme(SystemColorScheme::Detached{}), appearance(&window, &store, &systemScheme)
    {
    }

    // A window colour whose lightness is below 128, the middle of Qt's 0 to 255 range, counts as
    // dark.
    bool windowIsDark() const { return window.palette().color(QPalette::Window).lightness() < 128; }

    QMainWindow window;
    AppearanceSettingsStore store;
    SystemColorScheme systemScheme;
    MainWindowAppearance appearance;
};

TEST_F(MainWindowAppearanceTest, PaletteFollowsModeAndThemeAndLeavesOtherWindowsAlone)
{
    QSignalSpy schemes(&appearance, &MainWindowAppearance::isDarkChanged);
    // An unparented dialog, with its palette taken before any change, shows that only the
    // appearance's own window is restyled.
    QDialog settings;
    const QPalette desktop = settings.palette();
    store.setAppearanceMode(AppearanceMode::dark);
    EXPECT_TRUE(windowIsDark());
    // last().first() is the argument of the most recent isDarkChanged emission.
    EXPECT_EQ(schemes.last().first().toBool(), true);
    store.setColorTheme(ColorTheme::rabbit);
    EXPECT_EQ(window.palette().color(QPalette::Highlight), *accentColor(ColorTheme::rabbit));
    // Switching the mode keeps the chosen theme's accent as the highlight.
    store.setAppearanceMode(AppearanceMode::light);
    EXPECT_FALSE(windowIsDark());
    EXPECT_EQ(window.palette().color(QPalette::Highlight), *accentColor(ColorTheme::rabbit));
    store.setColorTheme(ColorTheme::classic);
    // With classic, the window's highlight is the application palette's highlight.
    EXPECT_EQ(window.palette().color(QPalette::Highlight),
              QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(settings.palette(), desktop);
}

TEST_F(MainWindowAppearanceTest, DialogsOfTheWindowTakeItsPalette)
{
    store.setAppearanceMode(AppearanceMode::dark);
    // A dialog parented to the window takes the window's palette once it is shown.
    auto *dialog = new QDialog(&window);
    dialog->show();
    EXPECT_EQ(dialog->palette().color(QPalette::Window), window.palette().color(QPalette::Window));
    delete dialog;
}

TEST_F(MainWindowAppearanceTest, SystemModeFollowsThePortalLive)
{
    store.setAppearanceMode(AppearanceMode::system);
    // While the mode is system, portal value 1 switches the window to dark and 2 switches it back.
    systemScheme.applyPortalValue(QVariant::fromValue(1u));
    EXPECT_TRUE(windowIsDark());
    EXPECT_TRUE(appearance.isDark());
    systemScheme.applyPortalValue(QVariant::fromValue(2u));
    EXPECT_FALSE(windowIsDark());
    // A fixed mode ignores the desktop.
    store.setAppearanceMode(AppearanceMode::light);
    systemScheme.applyPortalValue(QVariant::fromValue(1u));
    EXPECT_FALSE(windowIsDark());
}

TEST(AppearanceSettingsViewTest, ShowsTheStoredChoicesAndTakesClicksAnywhereOnARow)
{
    // Stored before the store and the view are made, so both start from dark and turtle.
    QSettings().setValue(AppearanceSettingsStore::appearanceModeKey, "dark");
    QSettings().setValue(AppearanceSettingsStore::colorThemeKey, "turtle");
    AppearanceSettingsStore store;
    AppearanceSettingsView view(&store);
    view.show();
    // The size is checked again after the clicks below, so making a choice does not resize the
    // view.
    EXPECT_EQ(view.size(), QSize(380, 340));
    EXPECT_TRUE(view.modeButton(AppearanceMode::dark)->isChecked());
    int chosen = 0;
    // Counts chosen rows across all themes; exactly one may be chosen.
    for (ColorTheme theme : allColorThemes())
        chosen += view.themeRow(theme)->isChosen();
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(view.themeRow(ColorTheme::turtle)->isChosen());

    view.modeButton(AppearanceMode::light)->click();
    EXPECT_EQ(store.appearanceMode(), AppearanceMode::light);
    EXPECT_EQ(QSettings().value(AppearanceSettingsStore::appearanceModeKey).toString(), "light");

    ThemeRow *monkey = view.themeRow(ColorTheme::monkey);
    // In the gap between the title and the trailing edge.
    QTest::mouseClick(monkey, Qt::LeftButton, {},
                      QPoint(monkey->width() - 30, monkey->height() / 2));
    EXPECT_EQ(store.colorTheme(), ColorTheme::monkey);
    EXPECT_TRUE(monkey->isChosen());
    EXPECT_FALSE(view.themeRow(ColorTheme::turtle)->isChosen());

    QSignalSpy themes(&store, &AppearanceSettingsStore::colorThemeChanged);
    // Clicking the row that is already chosen assigns again and notifies once, in line with the
    // store notifying on every assignment.
    monkey->click();
    EXPECT_EQ(themes.count(), 1);
    EXPECT_EQ(view.size(), QSize(380, 340));
}

TEST(SettingsDialogTest, HasTheAIAndAppearanceTabsAndFitsTheShownOne)
{
    AppearanceSettingsStore store;
    SettingsDialog dialog(&store);
    // The dialog is not modal.
    EXPECT_FALSE(dialog.isModal());
    ASSERT_EQ(dialog.tabs()->count(), 2);
    EXPECT_EQ(dialog.tabs()->tabText(0), "AI");
    EXPECT_EQ(dialog.tabs()->tabText(1), QStringLiteral("모양"));
    EXPECT_FALSE(dialog.tabs()->tabIcon(1).isNull());
    // present sizes the dialog for the shown tab, at least 480 by 560 for the AI tab.
    dialog.present();
    const QSize aiSize = dialog.size();
    EXPECT_GE(aiSize.width(), 480);
    EXPECT_GE(aiSize.height(), 560);
    // Switching to the appearance tab alone shrinks the dialog below 480 by 500 but keeps it at
    // least 380 wide. A second present leaves it visible.
    dialog.tabs()->setCurrentIndex(1);
    EXPECT_LT(dialog.width(), 480);
    EXPECT_LT(dialog.height(), 500);
    EXPECT_GE(dialog.width(), 380);
    dialog.present();
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
} // namespace mossleaf
