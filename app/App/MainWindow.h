#pragma once

#include <QMainWindow>

namespace mossleaf {

class AppCommands;
class MenuActionRegistry;
class RootView;

// The one main window of the process, titled "Mossleaf", holding the root view and the menu
// bar. Closing it, or choosing "종료", asks the application to quit instead of closing at once,
// so pending edits are stored first.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(RootView *rootView, QWidget *parent = nullptr);

    RootView *rootView() const { return m_rootView; }
    // What this window's content publishes for the menu commands.
    MenuActionRegistry *actionRegistry() const { return m_registry; }
    AppCommands *commands() const { return m_commands; }

Q_SIGNALS:
    void closeRequested();
    void settingsRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    RootView *m_rootView;
    MenuActionRegistry *m_registry;
    AppCommands *m_commands;
};

} // namespace mossleaf
