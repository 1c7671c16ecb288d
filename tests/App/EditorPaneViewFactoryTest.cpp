/*
 * Checks that a pane built by EditorPaneViewFactory publishes export, find, replace and go-to-line
 * only while a text note is open. It publishes none with no note, all four for a text note, and
 * none again after switching to a diagram note. Triggering each command through the registry
 * should toggle the matching pane state or open the export sheet.
 */
#include "App/EditorPaneViewFactory.h"
#include "App/MenuActionRegistry.h"
#include "Features/Editor/Pane/Views/EditorPaneView.h"
#include "PaneTestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class EditorPaneViewFactoryTest : public PaneTest
{
};

TEST_F(EditorPaneViewFactoryTest, PanePublishesItsFourActionsOnlyForATextNote)
{
    const Note text = makeNote("글", "본문");
    Note diagram = notes.createDiagramNote(std::nullopt);
    notes.save(diagram);
    auto pane = makePane();
    MenuActionRegistry registry;
    EditorPaneViewFactory factory(KeychainService("mossleaf-test"), &registry);
    QWidget window;
    QWidget *view = factory.makePane(*pane->model, &window);
    window.show();
    // Reconfigures the same view with a new note ID, then settles the event loop so publishing has
    // taken effect before the count.
    const auto open = [&](const std::optional<QUuid> &id) {
        EditorPaneArguments arguments;
        arguments.viewModel = pane->model.get();
        arguments.noteID = id;
        factory.configure(view, arguments);
        settle();
    };
    const MenuCommand commands[] = {MenuCommand::exportNote, MenuCommand::find,
                                    MenuCommand::replace, MenuCommand::goToLine};
    // Counts how many of the four commands the registry holds right now.
    const auto published = [&] {
        int count = 0;
        for (const MenuCommand command : commands)
            count += registry.contains(command) ? 1 : 0;
        return count;
    };

    open(std::nullopt);
    EXPECT_EQ(published(), 0);
    open(text.id);
    EXPECT_EQ(published(), 4);
    EXPECT_TRUE(registry.trigger(MenuCommand::find));
    EXPECT_TRUE((*pane)->isShowingFind());
    EXPECT_TRUE(registry.trigger(MenuCommand::find));
    EXPECT_FALSE((*pane)->isShowingFind()) << "the second Find hides the bar";
    EXPECT_TRUE(registry.trigger(MenuCommand::replace));
    EXPECT_TRUE((*pane)->isShowingReplace());
    EXPECT_TRUE(registry.trigger(MenuCommand::goToLine));
    EXPECT_TRUE((*pane)->isShowingGoToLine());
    (*pane)->setShowingGoToLine(false);
    EXPECT_TRUE(registry.trigger(MenuCommand::exportNote));
    EXPECT_TRUE(static_cast<EditorPaneView *>(view)->exportSheet());
    // The sheet is rejected so no dialog stays open while the pane switches to the diagram note.
    static_cast<EditorPaneView *>(view)->exportSheet()->reject();

    open(diagram.id);
    EXPECT_EQ(published(), 0);
}

} // namespace
} // namespace mossleaf
