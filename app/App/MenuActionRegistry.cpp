#include "App/MenuActionRegistry.h"

#include <QApplication>
#include <algorithm>

namespace mossleaf {

MenuActionRegistry::MenuActionRegistry(QObject *parent) : QObject(parent) {}

void MenuActionRegistry::publish(MenuCommand command, QWidget *publisher, Action action, int rank)
{
    QList<Entry> &entries = m_entries[command];
    entries.removeIf([publisher](const Entry &entry) {
        return entry.publisher.isNull() || entry.publisher == publisher;
    });
    if (action) {
        entries.append({publisher, std::move(action), rank});
        // A publisher that goes away takes its actions with it. A widget reports its end
        // before its guards are cleared, so it is forgotten by address.
        if (!m_watched.contains(publisher)) {
            m_watched.insert(publisher);
            connect(publisher, &QObject::destroyed, this, [this](QObject *gone) {
                m_watched.remove(gone);
                for (QList<Entry> &list : m_entries)
                    list.removeIf([gone](const Entry &entry) { return entry.publisher == gone; });
                Q_EMIT changed();
            });
        }
    }
    Q_EMIT changed();
}

void MenuActionRegistry::withdraw(MenuCommand command, QWidget *publisher)
{
    publish(command, publisher, {});
}

bool MenuActionRegistry::contains(MenuCommand command) const
{
    return winner(command) != nullptr;
}

bool MenuActionRegistry::trigger(MenuCommand command) const
{
    const Entry *entry = winner(command);
    if (!entry)
        return false;
    // A copy, so an action that republishes its own command is not destroyed while it runs.
    const Action action = entry->action;
    action();
    return true;
}

const MenuActionRegistry::Entry *MenuActionRegistry::winner(MenuCommand command) const
{
    const auto found = m_entries.constFind(command);
    if (found == m_entries.cend())
        return nullptr;
    const Entry *best = nullptr;
    QWidget *focus = QApplication::focusWidget();
    for (const Entry &entry : *found) {
        if (entry.publisher.isNull())
            continue;
        if (focus && (entry.publisher == focus || entry.publisher->isAncestorOf(focus)))
            return &entry;
        if (!best || entry.rank < best->rank)
            best = &entry;
    }
    return best;
}

} // namespace mossleaf
