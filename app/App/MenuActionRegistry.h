#pragma once

#include "App/MenuCommand.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

namespace mossleaf {

// The menu command actions one main window publishes. Several views may publish the same
// command (both panes of a split): the one holding the keyboard focus wins, else the one with
// the lowest rank. A command nobody publishes is absent, and its menu item is disabled.
class MenuActionRegistry : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit MenuActionRegistry(QObject *parent = nullptr);

    // Replaces what the publisher had for the command; an empty action withdraws it.
    void publish(MenuCommand command, QWidget *publisher, Action action, int rank = 0);
    void withdraw(MenuCommand command, QWidget *publisher);
    bool contains(MenuCommand command) const;
    // Calls the winning action once; false when the command is absent.
    bool trigger(MenuCommand command) const;

Q_SIGNALS:
    void changed();

private:
    struct Entry
    {
        QPointer<QWidget> publisher;
        Action action;
        int rank;
    };

    const Entry *winner(MenuCommand command) const;

    QHash<MenuCommand, QList<Entry>> m_entries;
    QSet<QObject *> m_watched;
};

} // namespace mossleaf
