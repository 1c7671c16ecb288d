#pragma once

#include "App/MenuCommand.h"

#include <QHash>
#include <QObject>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace mossleaf {

class MenuActionRegistry;

// The menu bar of a main window: "파일", "편집" and "보기" with the fourteen commands, each of
// which calls what the window's registry holds for it and is disabled while it holds nothing;
// the usual editing items, which act on the focused widget or editor page; "설정…" and "종료".
class AppCommands : public QObject
{
    Q_OBJECT

public:
    AppCommands(QMainWindow *window, MenuActionRegistry *registry,
                std::function<void()> openSettings, std::function<void()> quit);

    QAction *action(MenuCommand command) const { return m_actions.value(command); }
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *editMenu() const { return m_editMenu; }
    QMenu *viewMenu() const { return m_viewMenu; }

private:
    void addCommands(QMenu *menu, MenuGroup group);
    void addEditingItems();
    void updateEnabled();

    QMainWindow *m_window;
    MenuActionRegistry *m_registry;
    QMenu *m_fileMenu;
    QMenu *m_editMenu;
    QMenu *m_viewMenu;
    QHash<MenuCommand, QAction *> m_actions;
};

} // namespace mossleaf
