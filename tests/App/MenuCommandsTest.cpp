/*
 * Checks the menu command table and AppCommands, which turns that table into window actions whose
 * enabled state and target come from a MenuActionRegistry. A static table pins the order, titles,
 * first shortcuts, groups and dividers of the fourteen items. The fixture builds a main window
 * holding two line edits and an AppCommands over a fresh registry, with callbacks that only count
 * settings and quit requests. Tests publish handlers under widget publishers, then check
 * enablement, removal on withdraw or publisher deletion, single dispatch by trigger and by key,
 * and the choice between publishers by focus and then by rank.
 */
#include "App/AppCommands.h"
#include "App/MenuActionRegistry.h"
#include "App/MenuCommand.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// One row of the expected menu layout. Only the first of an item's shortcuts is compared against
// shortcut.
struct ExpectedItem
{
    MenuCommand command;
    const char *title;
    QKeySequence shortcut;
    MenuGroup group;
    bool dividerBefore;
};

// Row i is compared with menuCommandItems()[i], so adding or moving a command means moving its row
// here as well. dividerBefore is true only for Open PDF, Horizontal Split and Find, the first
// items after a separator.
const ExpectedItem expectedItems[] = {
    {MenuCommand::newNote, "New Note", QKeySequence("Ctrl+N"), MenuGroup::fileNew, false},
    {MenuCommand::newFolder, "New Folder", QKeySequence("Ctrl+Shift+N"), MenuGroup::fileNew, false},
    {MenuCommand::newTab, "New Tab", QKeySequence("Ctrl+T"), MenuGroup::fileNew, false},
    {MenuCommand::closeTab, "Close Tab", QKeySequence("Ctrl+W"), MenuGroup::fileNew, false},
    {MenuCommand::previousTab, "Show Previous Tab", QKeySequence("Ctrl+Shift+["),
     MenuGroup::fileNew, false},
    {MenuCommand::nextTab, "Show Next Tab", QKeySequence("Ctrl+Shift+]"), MenuGroup::fileNew,
     false},
    {MenuCommand::openPDF, "Open PDF\u2026", QKeySequence("Ctrl+O"), MenuGroup::fileNew, true},
    {MenuCommand::save, "Save", QKeySequence("Ctrl+S"), MenuGroup::fileSave, false},
    {MenuCommand::exportNote, "Export\u2026", QKeySequence("Ctrl+Shift+E"), MenuGroup::fileSave,
     false},
    {MenuCommand::toggleHorizontalSplit, "Horizontal Split", QKeySequence("Ctrl+Shift+D"),
     MenuGroup::view, true},
    {MenuCommand::toggleVerticalSplit, "Vertical Split", QKeySequence("Ctrl+Alt+D"),
     MenuGroup::view, false},
    {MenuCommand::find, "Find\u2026", QKeySequence("Ctrl+F"), MenuGroup::edit, true},
    {MenuCommand::replace, "Find and Replace\u2026", QKeySequence("Ctrl+Alt+F"), MenuGroup::edit,
     false},
    {MenuCommand::goToLine, "Go to Line\u2026", QKeySequence("Ctrl+L"), MenuGroup::edit, false},
};

TEST(MenuCommandItemsTest, HoldTheFourteenCommandsInMenuOrderWithTheirKeys)
{
    const QList<MenuCommandItem> &items = menuCommandItems();
    // An ASSERT rather than an EXPECT, so the loop below never indexes past the end of either
    // list.
    ASSERT_EQ(items.size(), std::size(expectedItems));
    for (qsizetype index = 0; index < items.size(); ++index) {
        const ExpectedItem &expected = expectedItems[index];
        // Tags each failure with the item's title, so a mismatch inside the loop can be traced to
        // its row.
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(items[index].command, expected.command);
        // The expected titles are UTF-8 literals that include the ellipsis character, so they are
        // decoded before being compared with the QString title.
        EXPECT_EQ(items[index].title, QString::fromUtf8(expected.title));
        EXPECT_EQ(items[index].shortcuts.first(), expected.shortcut);
        EXPECT_EQ(items[index].group, expected.group);
        EXPECT_EQ(items[index].dividerBefore, expected.dividerBefore);
    }
}

class AppCommandsTest : public testing::Test
{
protected:
    // The two callbacks only count settings and quit requests for the last test. commands is
    // declared after window, registry and both counters, so everything it is given already exists
    // when it is constructed.
    AppCommandsTest()
        : commands(
              &window, &registry, [this] { ++settingsOpened; }, [this] { ++quits; })
    {
        // Both line edits are children of the central widget. They give the focus test two
        // distinct publishers that can each hold focus.
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        first = new QLineEdit(central);
        second = new QLineEdit(central);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setCentralWidget(central);
    }

    // Window shortcuts only fire in an active window, so every test that presses keys or depends
    // on focus calls this first. The assert fails the test if activation never happens.
    void showActive()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Publishes a counting action for every command.
    void publishAll(QWidget *publisher)
    {
        // Each handler captures its command by value, so calls is counted per command and a press
        // that reaches the wrong handler shows up as an extra key.
        for (const MenuCommandItem &item : menuCommandItems())
            registry.publish(item.command, publisher,
                             [this, command = item.command] { ++calls[command]; });
    }

    QMainWindow window;
    MenuActionRegistry registry;
    int settingsOpened = 0;
    int quits = 0;
    AppCommands commands;
    QLineEdit *first;
    QLineEdit *second;
    QHash<MenuCommand, int> calls;
};

// With nothing published, every action is disabled, and Ctrl+N pressed on the window reaches no
// handler.
TEST_F(AppCommandsTest, EveryItemIsDisabledWhileNothingIsPublishedAndItsKeysDoNothing)
{
    showActive();
    for (const MenuCommandItem &item : menuCommandItems())
        EXPECT_FALSE(commands.action(item.command)->isEnabled()) << item.title.toStdString();
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(AppCommandsTest, EachItemFollowsOnlyItsOwnEntry)
{
    // Publishing two commands must enable exactly those two actions. Withdrawing find afterwards
    // must leave save enabled, so each action follows only its own registry entry.
    registry.publish(MenuCommand::save, first, [] {});
    registry.publish(MenuCommand::find, first, [] {});
    for (const MenuCommandItem &item : menuCommandItems()) {
        const bool published =
            item.command == MenuCommand::save || item.command == MenuCommand::find;
        EXPECT_EQ(commands.action(item.command)->isEnabled(), published)
            << item.title.toStdString();
    }
    registry.withdraw(MenuCommand::find, first);
    EXPECT_FALSE(commands.action(MenuCommand::find)->isEnabled());
    EXPECT_TRUE(commands.action(MenuCommand::save)->isEnabled());
}

TEST_F(AppCommandsTest, AnActionGoesAwayWithItsPublisher)
{
    // The publisher is never withdrawn. Deleting the widget alone has to remove its entry and
    // disable New Tab.
    auto *publisher = new QWidget(window.centralWidget());
    registry.publish(MenuCommand::newTab, publisher, [] {});
    EXPECT_TRUE(commands.action(MenuCommand::newTab)->isEnabled());
    delete publisher;
    EXPECT_FALSE(commands.action(MenuCommand::newTab)->isEnabled());
}

TEST_F(AppCommandsTest, ATriggerCallsTheActionOnce)
{
    // Every command is published under the central widget and then triggered once. A count other
    // than 1 means a trigger ran twice or missed its handler.
    publishAll(window.centralWidget());
    for (const MenuCommandItem &item : menuCommandItems()) {
        commands.action(item.command)->trigger();
        EXPECT_EQ(calls.value(item.command), 1) << item.title.toStdString();
    }
}

TEST_F(AppCommandsTest, EveryShortcutReachesItsCommandOnce)
{
    publishAll(window.centralWidget());
    showActive();
    // Focus sits in a line edit, so each press starts at a focused child, as in typing, and still
    // has to reach the window-level shortcuts.
    first->setFocus();
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        MenuCommand command;
    };
    // Shift with "[" and "]" arrives as braces on a US layout.
    const Press presses[] = {
        {Qt::Key_N, Qt::ControlModifier, MenuCommand::newNote},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, MenuCommand::newFolder},
        {Qt::Key_T, Qt::ControlModifier, MenuCommand::newTab},
        {Qt::Key_W, Qt::ControlModifier, MenuCommand::closeTab},
        {Qt::Key_BraceLeft, Qt::ControlModifier | Qt::ShiftModifier, MenuCommand::previousTab},
        {Qt::Key_BraceRight, Qt::ControlModifier | Qt::ShiftModifier, MenuCommand::nextTab},
        {Qt::Key_O, Qt::ControlModifier, MenuCommand::openPDF},
        {Qt::Key_S, Qt::ControlModifier, MenuCommand::save},
        {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, MenuCommand::exportNote},
        {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, MenuCommand::toggleHorizontalSplit},
        {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, MenuCommand::toggleVerticalSplit},
        {Qt::Key_F, Qt::ControlModifier, MenuCommand::find},
        {Qt::Key_F, Qt::ControlModifier | Qt::AltModifier, MenuCommand::replace},
        {Qt::Key_L, Qt::ControlModifier, MenuCommand::goToLine},
    };
    // calls is cleared before every press, so a size of 1 together with a count of 1 proves that
    // exactly one handler ran. For example, Ctrl+Shift+N must count newFolder once and leave
    // newNote out entirely.
    for (const Press &press : presses) {
        calls.clear();
        QTest::keyClick(first, press.key, press.modifiers);
        EXPECT_EQ(calls.value(press.command), 1) << static_cast<int>(press.command);
        EXPECT_EQ(calls.size(), 1) << static_cast<int>(press.command);
    }
}

TEST_F(AppCommandsTest, TheFocusedPublisherWinsElseTheLowestRank)
{
    QList<QString> called;
    // first publishes find with rank 0 and second with rank 1. With focus on the central widget
    // neither publisher is focused, so rank 0 wins and "first" is called. Focusing second then
    // wins despite its higher rank, and focusing first wins again.
    registry.publish(
        MenuCommand::find, first, [&] { called.append("first"); }, 0);
    registry.publish(
        MenuCommand::find, second, [&] { called.append("second"); }, 1);
    showActive();
    window.centralWidget()->setFocus();
    commands.action(MenuCommand::find)->trigger();
    second->setFocus();
    commands.action(MenuCommand::find)->trigger();
    first->setFocus();
    commands.action(MenuCommand::find)->trigger();
    EXPECT_EQ(called, (QList<QString>{"first", "second", "first"}));
}

TEST_F(AppCommandsTest, SettingsAndQuitHaveTheirItemsAndKeys)
{
    showActive();
    // Settings and quit never go through the registry. Ctrl+, and Ctrl+Q each call their
    // AppCommands callback exactly once, even though nothing is published.
    QTest::keyClick(first, Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(quits, 1);
    QStringList titles;
    for (QAction *action : commands.fileMenu()->actions())
        titles.append(action->text());
    // mid(size - 2) takes the final two File menu entries, so the settings and quit titles must
    // come last and in that order, whatever precedes them.
    EXPECT_EQ(titles.mid(titles.size() - 2), (QStringList{"설정\u2026", "종료"}));
}

} // namespace
} // namespace mossleaf
