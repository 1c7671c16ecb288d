#pragma once

#include "App/QuitSequence.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

namespace mossleaf {

// The application's reactions to the desktop: a mossleaf: link becomes the pending deep link
// and brings the main window forward; going to the background stores every pane's edits and
// rewrites the widget snapshot; a request to quit runs the one quit sequence. One per process,
// on the GUI thread.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    // Ends the event loop at the end of a quit; the default exits with code 0.
    explicit AppDelegate(QObject *parent = nullptr);
    AppDelegate(std::function<void()> exit, std::chrono::milliseconds quitTimeLimit,
                QObject *parent = nullptr);

    // A link from the command line or a later start. Anything that is no link of ours is
    // dropped silently: the router stays as it was and no window is brought forward.
    void handleGetURL(const QString &url);
    // A message from a later start: a link, or empty to just bring the window forward.
    void handleLaterStart(const QString &message);
    void applicationWillResignActive();
    void applicationShouldTerminate();

    const QuitSequence &quitSequence() const { return *m_quit; }

private:
    void onApplicationStateChanged(Qt::ApplicationState state);
    // Stores every pane's edits, then rewrites the widget snapshot; nothing waits for it.
    void flushAndRefresh();

    static QFuture<void> storePendingEdits();
    static QFuture<void> refreshSnapshot();
    static void activateMainWindow();

    QuitSequence *m_quit;
    Qt::ApplicationState m_applicationState = Qt::ApplicationInactive;
};

} // namespace mossleaf
