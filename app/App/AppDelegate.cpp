/*
 * Connects desktop events to the application's lifecycle work. Links are parsed into
 * WidgetDeepLinks and handed to the router, then the main window is brought forward. Leaving the
 * active state stores pending edits and then refreshes the widget snapshot. Quitting or a
 * session's commit-data request starts the owned QuitSequence, which runs the same two steps and
 * then the exit callback. m_applicationState keeps the last seen state, so only an
 * active-to-inactive transition counts.
 */
#include "App/AppDelegate.h"

#include "App/WidgetDeepLinkRouter.h"
#include "Features/Editor/State/SaveCoordinator.h"
#include "Services/StorageExecutor.h"
#include "Services/WidgetDeepLink.h"
#include "Services/WidgetSnapshotService.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QtConcurrent/QtConcurrentRun>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(lifecycleLog, "com.mossleaf.app.lifecycle")

} // namespace

// The default ends the event loop with code 0 under the sequence's default time limit.
AppDelegate::AppDelegate(QObject *parent)
    : AppDelegate([] { QCoreApplication::exit(0); }, QuitSequence::defaultTimeLimit, parent)
{
}

AppDelegate::AppDelegate(std::function<void()> exit, std::chrono::milliseconds quitTimeLimit,
                         QObject *parent)
    : QObject(parent), m_quit(new QuitSequence({&AppDelegate::storePendingEdits,
                                                &AppDelegate::refreshSnapshot, std::move(exit)},
                                               quitTimeLimit, this))
{
    // Seeded with the current state so the first change can tell whether the application was
    // active before it.
    m_applicationState = QGuiApplication::applicationState();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &AppDelegate::onApplicationStateChanged);
    // A logout asks the session's programs to store their data; it ends like any quit.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            &AppDelegate::applicationShouldTerminate);
}

void AppDelegate::handleGetURL(const QString &url)
{
    const std::optional<WidgetDeepLink> link = WidgetDeepLink::fromURL(url);
    if (!link)
        return;
    // Only a parsed link reaches the router, and only then is the window raised.
    WidgetDeepLinkRouter::shared().setPending(link);
    activateMainWindow();
}

void AppDelegate::handleLaterStart(const QString &message)
{
    // An empty message just raises the window; anything else is treated as a link and is dropped
    // if it does not parse.
    if (message.isEmpty())
        activateMainWindow();
    else
        handleGetURL(message);
}

void AppDelegate::applicationWillResignActive()
{
    // Skipped while the quit sequence runs or after it has exited, because that sequence already
    // stores and refreshes.
    if (m_quit->isRunning() || m_quit->hasExited())
        return;
    flushAndRefresh();
}

void AppDelegate::applicationShouldTerminate()
{
    m_quit->start();
}

void AppDelegate::onApplicationStateChanged(Qt::ApplicationState state)
{
    const bool wasActive = m_applicationState == Qt::ApplicationActive;
    m_applicationState = state;
    // Only leaving the active state triggers the flush. For example, inactive to suspended does
    // nothing, and active to inactive does.
    if (wasActive && state != Qt::ApplicationActive)
        applicationWillResignActive();
}

void AppDelegate::flushAndRefresh()
{
    // The refresh is chained to the flush's future, so the snapshot is taken only after the edits
    // are stored.
    QuitSequence::whenFinished(storePendingEdits(), this, [] { refreshSnapshot(); });
}

QFuture<void> AppDelegate::storePendingEdits()
{
    // What could not be stored is logged; conflicting edits became revisions during the flush.
    return SaveCoordinator::shared()
        .flushAll(QuitSequence::defaultTimeLimit)
        .then([](const FlushReport &report) {
            // Each unstored note is logged with its brace-free UUID and reason; a report with none
            // logs nothing.
            for (const UnstoredEdits &edits : report.unstored) {
                qCWarning(lifecycleLog).noquote()
                    << "edits of" << edits.noteID.toString(QUuid::WithoutBraces)
                    << "not stored:" << edits.reason;
            }
        });
}

QFuture<void> AppDelegate::refreshSnapshot()
{
    // Queued behind the pane writes on the storage thread, so the snapshot shows them.
    return QtConcurrent::run(StorageExecutor::pool(),
                             [] { WidgetSnapshotService::shared().refresh(); });
}

void AppDelegate::activateMainWindow()
{
    // Only the first QMainWindow among the top-level widgets is raised; with none, nothing
    // happens.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<QMainWindow *>(widget);
        if (!window)
            continue;
        // Clears only the minimised flag and keeps the other state bits, such as maximised.
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
}

} // namespace mossleaf
