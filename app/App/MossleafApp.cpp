/*
 * Builds and runs the application object. The constructor routes termination signals and later
 * starts of the program to the delegate. launch builds the main window, its appearance keeper and
 * the factory that makes the content once the root view's start-up succeeds. exec runs the event
 * loop, then tears down in an order that lets pending storage work finish within the quit's time
 * limit.
 */
#include "App/MossleafApp.h"

#include "App/AppDelegate.h"
#include "App/AppearanceSettingsStore.h"
#include "App/ContentView.h"
#include "App/MainWindow.h"
#include "App/MainWindowAppearance.h"
#include "App/RootView.h"
#include "App/SettingsDialog.h"
#include "App/SingleInstanceServer.h"
#include "App/SystemColorScheme.h"
#include "App/TerminationSignals.h"
#include "App/WidgetDeepLinkRouter.h"
#include "Services/StorageExecutor.h"

#include <QCoreApplication>
#include <QScreen>
#include <QThreadPool>
#include <cstdlib>

namespace mossleaf {

MossleafApp::MossleafApp(std::unique_ptr<SingleInstanceServer> instanceServer, QObject *parent)
    : QObject(parent), m_delegate(new AppDelegate(this)),
      m_instanceServer(std::move(instanceServer)), m_signals(new TerminationSignals(this)),
      m_appearanceStore(new AppearanceSettingsStore(this)),
      m_systemColorScheme(new SystemColorScheme(this))
{
    // A termination signal from the system takes the same path as closing the window.
    connect(m_signals, &TerminationSignals::received, m_delegate,
            &AppDelegate::applicationShouldTerminate);
    // The server is optional; without one, later starts of the program are not received.
    if (m_instanceServer)
        connect(m_instanceServer.get(), &SingleInstanceServer::messageReceived, m_delegate,
                &AppDelegate::handleLaterStart);
}

MossleafApp::~MossleafApp() = default;

void MossleafApp::launch(const std::optional<QString> &startURL)
{
    // The link reaches the delegate before the window exists.
    if (startURL)
        m_delegate->handleGetURL(*startURL);
    auto *rootView = new RootView;
    m_mainWindow = std::make_unique<MainWindow>(rootView);
    auto *appearance = new MainWindowAppearance(m_mainWindow.get(), m_appearanceStore,
                                                m_systemColorScheme, m_mainWindow.get());
    MenuActionRegistry *registry = m_mainWindow->actionRegistry();
    // The factory runs later, after each successful start-up, and captures the registry and
    // appearance by pointer; both are owned by the main window.
    rootView->setContentFactory(
        [registry, appearance](std::shared_ptr<AppEnvironment> environment, QWidget *parent) {
            auto *content = new ContentView(std::move(environment), &WidgetDeepLinkRouter::shared(),
                                            registry, {}, parent);
            // The content gets the current scheme now, then follows each change through the
            // connection, which ends when the content is destroyed.
            content->applyColorScheme(appearance->isDark());
            connect(appearance, &MainWindowAppearance::isDarkChanged, content,
                    &ContentView::applyColorScheme);
            return content;
        });
    connect(m_mainWindow.get(), &MainWindow::closeRequested, m_delegate,
            &AppDelegate::applicationShouldTerminate);
    connect(m_mainWindow.get(), &MainWindow::settingsRequested, this,
            [this] { settingsDialog().present(); });
    // Desktop programs open at a good part of the screen; the layout's minimum still holds.
    if (const QScreen *screen = m_mainWindow->screen())
        m_mainWindow->resize(screen->availableSize() * 3 / 4);
    m_mainWindow->show();
}

SettingsDialog &MossleafApp::settingsDialog()
{
    // Built on the first settings request, not at launch.
    if (!m_settingsDialog)
        m_settingsDialog = std::make_unique<SettingsDialog>(m_appearanceStore);
    return *m_settingsDialog;
}

int MossleafApp::exec()
{
    // Returns once the quit sequence's exit step ends the loop.
    const int exitCode = QCoreApplication::exec();
    // Forever if no quit sequence has started, which makes the wait below unbounded.
    const QDeadlineTimer deadline = m_delegate->quitSequence().deadline();
    m_settingsDialog.reset();
    // Must come before the wait: the panes queue their last edits while the window is destroyed.
    m_mainWindow.reset();
    if (!StorageExecutor::pool()->waitForDone(deadline.remainingTime())) {
        qCCritical(QuitSequence::logger, "storage work still running at exit");
        // _Exit skips static destructors and atexit handlers, so the stuck work is neither waited
        // for nor torn down.
        std::_Exit(exitCode);
    }
    return exitCode;
}

} // namespace mossleaf
