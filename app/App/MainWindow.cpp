#include "App/MainWindow.h"

#include "App/AppCommands.h"
#include "App/AppConfig.h"
#include "App/MenuActionRegistry.h"
#include "App/RootView.h"

#include <QCloseEvent>

namespace mossleaf {

MainWindow::MainWindow(RootView *rootView, QWidget *parent)
    : QMainWindow(parent), m_rootView(rootView), m_registry(new MenuActionRegistry(this)),
      m_commands(new AppCommands(
          this, m_registry, [this] { Q_EMIT settingsRequested(); },
          [this] { Q_EMIT closeRequested(); }))
{
    setWindowTitle(AppConfig::appName());
    setCentralWidget(m_rootView);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The quit sequence ends the process once the edits are stored; the window stays until then.
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace mossleaf
