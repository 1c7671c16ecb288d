#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace mossleaf {

class AppDelegate;
class AppearanceSettingsStore;
class MainWindow;
class SettingsDialog;
class SystemColorScheme;
class SingleInstanceServer;
class TerminationSignals;

// The application object: the delegate, the single-instance server, the termination signals and
// the main window, wired so that every way of quitting takes the delegate's quit sequence.
class MossleafApp : public QObject
{
    Q_OBJECT

public:
    explicit MossleafApp(std::unique_ptr<SingleInstanceServer> instanceServer,
                         QObject *parent = nullptr);
    ~MossleafApp() override;

    // Takes the link the process was started with, then shows the main window.
    void launch(const std::optional<QString> &startURL);
    // Runs the event loop until the quit sequence ends it, then destroys the main window (its
    // panes hand their last edits to the storage thread) and returns the exit code once the
    // storage thread is idle. Storage work stuck past the quit's time limit is not waited for:
    // the process ends at once, and SQLite's journal keeps the database whole.
    int exec();

    AppDelegate &delegate() const { return *m_delegate; }
    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    AppearanceSettingsStore &appearanceStore() const { return *m_appearanceStore; }
    // Made on first use, then reused.
    SettingsDialog &settingsDialog();

private:
    AppDelegate *m_delegate;
    std::unique_ptr<SingleInstanceServer> m_instanceServer;
    TerminationSignals *m_signals;
    AppearanceSettingsStore *m_appearanceStore;
    SystemColorScheme *m_systemColorScheme;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsDialog> m_settingsDialog;
};

} // namespace mossleaf
