#pragma once

#include "App/EditorPaneFactory.h"
#include "Services/KeychainService.h"

#include <QPointer>

namespace mossleaf {

class MenuActionRegistry;

// Makes the full editor pane and publishes its four menu actions to the window's registry
// while the pane offers them.
class EditorPaneViewFactory : public EditorPaneFactory
{
public:
    EditorPaneViewFactory(KeychainService keychain, MenuActionRegistry *registry);

    QWidget *makePane(EditorViewModel &viewModel, QWidget *parent) override;
    void configure(QWidget *pane, const EditorPaneArguments &arguments) override;

private:
    const KeychainService m_keychain;
    const QPointer<MenuActionRegistry> m_registry;
};

} // namespace mossleaf
