#include "App/MainWindow.h"

#include "App/AppConfig.h"
#include "App/RootView.h"

#include <QCloseEvent>

namespace mossleaf {

MainWindow::MainWindow(RootView *rootView, QWidget *parent)
    : QMainWindow(parent), m_rootView(rootView)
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
