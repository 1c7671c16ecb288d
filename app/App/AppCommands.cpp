/*
 * Builds the main window's "파일", "편집" and "보기" menus and keeps their command items in step with
 * the window's MenuActionRegistry. Registry commands come from menuCommandItems(), filtered by
 * group and kept in list order. Each one triggers the registry and is recorded in m_actions, so
 * updateEnabled can enable or disable it whenever the registry emits changed. The editing items
 * are separate: they bypass the registry and act on whatever has keyboard focus. Everything is
 * built in the constructor, and the first updateEnabled call runs only after all actions exist.
 */
#include "App/AppCommands.h"

#include "App/MenuActionRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace mossleaf {

namespace {

// One standard editing entry: the menu title, the platform key, the slot name invoked on an
// ordinary focused widget, and the action triggered on an editor page.
struct EditingItem
{
    const char *title;
    QKeySequence::StandardKey key;
    const char *slot;
    QWebEnginePage::WebAction webAction;
};

// Table order is the order in the edit menu. The array has static storage, so the reference
// captured in addEditingItems stays valid for the whole run.
const EditingItem editingItems[] = {
    {"실행 취소", QKeySequence::Undo, "undo", QWebEnginePage::Undo},
    {"실행 복귀", QKeySequence::Redo, "redo", QWebEnginePage::Redo},
    {"오려두기", QKeySequence::Cut, "cut", QWebEnginePage::Cut},
    {"복사하기", QKeySequence::Copy, "copy", QWebEnginePage::Copy},
    {"붙여넣기", QKeySequence::Paste, "paste", QWebEnginePage::Paste},
    {"모두 선택", QKeySequence::SelectAll, "selectAll", QWebEnginePage::SelectAll},
};

// The focused widget's own slot, or the page's action when the focus is inside an editor page.
void forwardEditing(const EditingItem &item)
{
    QWidget *focus = QApplication::focusWidget();
    // Walks from the focus up through its parents, so focus on a child widget inside a
    // QWebEngineView still reaches that view's page; the nearest view wins.
    for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<QWebEngineView *>(widget)) {
            view->page()->triggerAction(item.webAction);
            return;
        }
    }
    // With no view among the ancestors, the slot is looked up by name at run time, so only widgets
    // that have a slot of that name (such as a line edit's undo or paste) react. With no focus at
    // all, nothing happens.
    if (focus)
        QMetaObject::invokeMethod(focus, item.slot);
}

} // namespace

// Members are initialised in declaration order, so the menu bar shows file, edit, view in that
// order.
AppCommands::AppCommands(QMainWindow *window, MenuActionRegistry *registry,
                         std::function<void()> openSettings, std::function<void()> quit)
    : QObject(window), m_window(window), m_registry(registry),
      m_fileMenu(window->menuBar()->addMenu(QStringLiteral("파일"))),
      m_editMenu(window->menuBar()->addMenu(QStringLiteral("편집"))),
      m_viewMenu(window->menuBar()->addMenu(QStringLiteral("보기")))
{
    addCommands(m_fileMenu, MenuGroup::fileNew);
    m_fileMenu->addSeparator();
    addCommands(m_fileMenu, MenuGroup::fileSave);
    m_fileMenu->addSeparator();
    QAction *settings = m_fileMenu->addAction(QStringLiteral("설정\u2026"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(settings, &QAction::triggered, this, std::move(openSettings));
    QAction *quitAction = m_fileMenu->addAction(QStringLiteral("종료"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitAction, &QAction::triggered, this, std::move(quit));
    // These two are also added to the window, like the registry commands, so Ctrl+, and Ctrl+Q
    // work without opening the menu.
    window->addActions({settings, quitAction});

    // Added before the edit group's registry commands, so the standard editing items head the edit
    // menu.
    addEditingItems();
    addCommands(m_editMenu, MenuGroup::edit);
    addCommands(m_viewMenu, MenuGroup::view);

    connect(m_registry, &MenuActionRegistry::changed, this, &AppCommands::updateEnabled);
    // changed only reports later changes, so this first pass sets the state of every new action;
    // until then each one is enabled.
    updateEnabled();
}

void AppCommands::addCommands(QMenu *menu, MenuGroup group)
{
    for (const MenuCommandItem &item : menuCommandItems()) {
        if (item.group != group)
            continue;
        if (item.dividerBefore)
            menu->addSeparator();
        QAction *action = menu->addAction(item.title);
        action->setShortcuts(item.shortcuts);
        // Copied into the lambda by value, so each action keeps its own command after the loop
        // moves on.
        const MenuCommand command = item.command;
        connect(action, &QAction::triggered, this,
                [this, command] { m_registry->trigger(command); });
        // On the window too, so the keys work while the menu bar is hidden or empty.
        m_window->addAction(action);
        m_actions.insert(command, action);
    }
}

void AppCommands::addEditingItems()
{
    for (const EditingItem &item : editingItems) {
        QAction *action = m_editMenu->addAction(QString::fromUtf8(item.title));
        action->setShortcut(item.key);
        // The focused editor or field handles these keys itself; the item serves the menu.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Captures the table entry by reference; that is valid because the table is static.
        connect(action, &QAction::triggered, this, [&item] { forwardEditing(item); });
    }
}

void AppCommands::updateEnabled()
{
    // Each action is enabled exactly when the registry currently holds its command. The whole set
    // is recomputed on every change.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_registry->contains(it.key()));
}

} // namespace mossleaf
