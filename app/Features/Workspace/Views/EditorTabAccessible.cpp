/*
 * Makes each EditorTabView a selectable accessible button. A factory registered once with
 * QAccessible builds the interface for that class. The interface reports the tab as selected while
 * it is active and exposes one press action, which calls the tab's onSelect callback.
 */
#include "Features/Workspace/Views/EditorTabAccessible.h"

#include "Features/Workspace/Views/EditorTabView.h"

namespace mossleaf {

namespace {

QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(EditorTabView::staticMetaObject.className()))
        return new EditorTabAccessible(static_cast<EditorTabView *>(object));
    // Any other class gets nullptr, which leaves it to other factories.
    return nullptr;
}

} // namespace

EditorTabAccessible::EditorTabAccessible(EditorTabView *tab)
    : QAccessibleWidget(tab, QAccessible::Button)
{
}

void EditorTabAccessible::install()
{
    // The function-local static runs its initializer only once, so repeated calls register the
    // factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessible::State EditorTabAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = tab()->isActive();
    return state;
}

QStringList EditorTabAccessible::actionNames() const
{
    return {pressAction()};
}

void EditorTabAccessible::doAction(const QString &actionName)
{
    // A tab without an onSelect callback ignores the press.
    if (actionName == pressAction() && tab()->onSelect)
        tab()->onSelect();
}

EditorTabView *EditorTabAccessible::tab() const
{
    return static_cast<EditorTabView *>(widget());
}

} // namespace mossleaf
