#include "App/MossleafApp.h"

#include "App/AppDelegate.h"
#include "App/MainWindow.h"
#include "App/RootView.h"
#include "App/SingleInstanceServer.h"
#include "App/TerminationSignals.h"
#include "Services/StorageExecutor.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <cstdlib>

namespace mossleaf {

MossleafApp::MossleafApp(std::unique_ptr<SingleInstanceServer> instanceServer, QObject *parent)
    : QObject(parent), m_delegate(new AppDelegate(this)),
      m_instanceServer(std::move(instanceServer)), m_signals(new TerminationSignals(this))
{
    connect(m_signals, &TerminationSignals::received, m_delegate,
            &AppDelegate::applicationShouldTerminate);
    if (m_instanceServer)
        connect(m_instanceServer.get(), &SingleInstanceServer::messageReceived, m_delegate,
                &AppDelegate::handleLaterStart);
}

MossleafApp::~MossleafApp() = default;

void MossleafApp::launch(const std::optional<QString> &startURL)
{
    if (startURL)
        m_delegate->handleGetURL(*startURL);
    m_mainWindow = std::make_unique<MainWindow>(new RootView);
    connect(m_mainWindow.get(), &MainWindow::closeRequested, m_delegate,
            &AppDelegate::applicationShouldTerminate);
    m_mainWindow->show();
}

int MossleafApp::exec()
{
    const int exitCode = QCoreApplication::exec();
    const QDeadlineTimer deadline = m_delegate->quitSequence().deadline();
    m_mainWindow.reset();
    if (!StorageExecutor::pool()->waitForDone(deadline.remainingTime())) {
        qCCritical(QuitSequence::logger, "storage work still running at exit");
        std::_Exit(exitCode);
    }
    return exitCode;
}

} // namespace mossleaf
