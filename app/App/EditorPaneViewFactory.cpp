/*
 * Creates EditorPaneView instances and keeps the window's menu in step with each one. Every pane
 * gets its own LLMUseCase built from the stored keychain. Whenever a pane reports
 * menuActionsChanged, the factory publishes or withdraws that pane's export, find, replace and
 * go-to-line commands under the pane's key. configure only casts and forwards, so it expects a
 * widget made by makePane.
 */
#include "App/EditorPaneViewFactory.h"

#include "App/MenuActionRegistry.h"
#include "Features/AI/LLMUseCase.h"
#include "Features/Editor/Pane/Views/EditorPaneView.h"
#include "Features/Editor/State/EditorViewModel.h"

namespace mossleaf {

namespace {

void publishMenuActions(MenuActionRegistry &registry, EditorPaneView *pane)
{
    const QList<MenuCommand> commands = {MenuCommand::exportNote, MenuCommand::find,
                                         MenuCommand::replace, MenuCommand::goToLine};
    // A pane that no longer offers actions withdraws all four commands, so the menu stops routing
    // them to it.
    if (!pane->offersMenuActions()) {
        for (const MenuCommand command : commands)
            registry.withdraw(command, pane);
        return;
    }
    EditorViewModel &viewModel = pane->viewModel();
    // Export runs on the pane; find, replace and go-to-line toggle state on the pane's view model,
    // which is captured by reference.
    registry.publish(MenuCommand::exportNote, pane, [pane] { pane->showExport(); });
    registry.publish(MenuCommand::find, pane, [&viewModel] { viewModel.toggleFind(); });
    registry.publish(MenuCommand::replace, pane, [&viewModel] { viewModel.toggleReplace(); });
    registry.publish(MenuCommand::goToLine, pane, [&viewModel] { viewModel.toggleGoToLine(); });
}

} // namespace

EditorPaneViewFactory::EditorPaneViewFactory(KeychainService keychain, MenuActionRegistry *registry)
    : m_keychain(std::move(keychain)), m_registry(registry)
{
}

QWidget *EditorPaneViewFactory::makePane(EditorViewModel &viewModel, QWidget *parent)
{
    auto *pane = new EditorPaneView(viewModel, LLMUseCase(m_keychain), parent);
    // Held weakly because the registry can end before the pane; a report after that publishes
    // nothing.
    const QPointer<MenuActionRegistry> registry = m_registry;
    // The pane is both the sender and the context, so the connection ends with the pane.
    QObject::connect(pane, &EditorPaneView::menuActionsChanged, pane, [registry, pane] {
        if (registry)
            publishMenuActions(*registry, pane);
    });
    return pane;
}

void EditorPaneViewFactory::configure(QWidget *pane, const EditorPaneArguments &arguments)
{
    // An unchecked cast: a widget not made by makePane would be treated as an EditorPaneView.
    static_cast<EditorPaneView *>(pane)->configure(arguments);
}

} // namespace mossleaf
