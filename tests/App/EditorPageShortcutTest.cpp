/*
 * Checks that Ctrl+F, Ctrl+S and Ctrl+L, typed into the loaded rich editor page, reach the
 * handlers published in MenuActionRegistry for find, save and goToLine. The window must be active
 * and the ProseMirror element focused before the key clicks. The test waits for both conditions by
 * running scripts in the page.
 */
#include "App/AppCommands.h"
#include "App/MenuActionRegistry.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "PageScript.h"
#include "WaitFor.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The menu keys reach the window's actions while the real editor page holds the focus.
TEST(EditorPageShortcutTest, FindSaveAndGoToLineReachTheirActionsFromTheFocusedPage)
{
    QMainWindow window;
    MenuActionRegistry registry;
    AppCommands commands(
        &window, &registry, [] {}, [] {});
    RichEditorController controller;
    RichEditorWebView *page = controller.webView();
    window.setCentralWidget(page);
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Waits up to 20 seconds for the page to create its ProseMirror element, and a missing script
    // result counts as not loaded.
    ASSERT_TRUE(waitFor(
        [&] {
            return runScript(controller.page(),
                             QStringLiteral("document.querySelector('.ProseMirror') !== null"))
                .value_or(false)
                .toBool();
        },
        20000))
        << "the editor page never loaded";

    QHash<MenuCommand, int> calls;
    for (MenuCommand command : {MenuCommand::find, MenuCommand::save, MenuCommand::goToLine})
        registry.publish(command, page, [&calls, command] { ++calls[command]; });

    controller.focusEditor();
    // Keys go to the page's focus proxy, the widget Qt gives focus to on the page's behalf.
    QWidget *input = page->focusProxy();
    ASSERT_NE(input, nullptr);
    input->setFocus();
    ASSERT_TRUE(waitFor([&] {
        return runScript(controller.page(), QStringLiteral("document.activeElement.classList"
                                                           ".contains('ProseMirror')"))
            .value_or(false)
            .toBool();
    }));

    // Exactly one call per command is expected after the three clicks.
    QTest::keyClick(input, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(calls.value(MenuCommand::find), 1);
    EXPECT_EQ(calls.value(MenuCommand::save), 1);
    EXPECT_EQ(calls.value(MenuCommand::goToLine), 1);
}

} // namespace
} // namespace mossleaf
