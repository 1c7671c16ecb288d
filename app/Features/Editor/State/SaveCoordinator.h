#pragma once

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <functional>

namespace mossleaf {

// The one place that makes every editor pane store its pending edits, before the application
// quits or goes to the background. Lives on the GUI thread.
class SaveCoordinator : public QObject
{
    Q_OBJECT

public:
    // Finishes when the pane's edits are stored; reports its failures in the pane itself.
    using FlushAction = std::function<QFuture<void>()>;

    static SaveCoordinator &shared();

    explicit SaveCoordinator(QObject *parent = nullptr);

    // Replaces an action registered earlier under the same id.
    void registerFlush(const QUuid &id, FlushAction flush);
    void unregisterFlush(const QUuid &id);
    bool isRegistered(const QUuid &id) const { return m_pendingFlushes.contains(id); }

    // A write that outlives the pane that started it (a pane closed during its autosave pause);
    // flushAll waits for it as well.
    void addPendingWrite(const QFuture<void> &write);

    // Runs the actions registered now, one after the other, then waits for every pending write.
    // Actions registered or removed meanwhile count only for later runs.
    QFuture<void> flushAll();

private:
    void dropFinishedWrites();

    QHash<QUuid, FlushAction> m_pendingFlushes;
    QList<QFuture<void>> m_pendingWrites;
};

} // namespace mossleaf
