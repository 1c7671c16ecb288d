#include "Features/Editor/State/SaveCoordinator.h"

#include <QFutureWatcher>
#include <QPromise>
#include <memory>

namespace mossleaf {

namespace {

using Step = std::function<QFuture<void>()>;

// Starts each step once the previous one has finished, whether it succeeded or was cancelled,
// so one pane that went away does not stop the others from being stored.
void runFrom(QObject *context, std::shared_ptr<QList<Step>> steps, qsizetype index,
             std::shared_ptr<QPromise<void>> done)
{
    if (index >= steps->size()) {
        done->finish();
        return;
    }
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, context,
                     [context, watcher, steps, index, done] {
                         watcher->deleteLater();
                         runFrom(context, steps, index + 1, done);
                     });
    watcher->setFuture((*steps)[index]());
}

// Finishes once the last step has.
QFuture<void> runInOrder(QObject *context, std::shared_ptr<QList<Step>> steps)
{
    auto done = std::make_shared<QPromise<void>>();
    QFuture<void> finished = done->future();
    done->start();
    runFrom(context, std::move(steps), 0, done);
    return finished;
}

} // namespace

SaveCoordinator &SaveCoordinator::shared()
{
    static SaveCoordinator *const instance = new SaveCoordinator;
    return *instance;
}

SaveCoordinator::SaveCoordinator(QObject *parent) : QObject(parent) {}

void SaveCoordinator::registerFlush(const QUuid &id, FlushAction flush)
{
    m_pendingFlushes.insert(id, std::move(flush));
}

void SaveCoordinator::unregisterFlush(const QUuid &id)
{
    m_pendingFlushes.remove(id);
}

void SaveCoordinator::addPendingWrite(const QFuture<void> &write)
{
    dropFinishedWrites();
    m_pendingWrites.append(write);
}

void SaveCoordinator::dropFinishedWrites()
{
    m_pendingWrites.removeIf([](const QFuture<void> &future) { return future.isFinished(); });
}

QFuture<void> SaveCoordinator::flushAll()
{
    dropFinishedWrites();
    if (m_pendingFlushes.isEmpty() && m_pendingWrites.isEmpty())
        return QtFuture::makeReadyFuture();
    auto steps = std::make_shared<QList<Step>>();
    for (const FlushAction &flush : std::as_const(m_pendingFlushes))
        steps->append(flush);
    // Writes still running once the flushes are done are waited for one by one.
    steps->append([this] {
        dropFinishedWrites();
        auto writes = std::make_shared<QList<Step>>();
        for (const QFuture<void> &write : std::as_const(m_pendingWrites))
            writes->append([write] { return write; });
        return runInOrder(this, writes);
    });
    return runInOrder(this, steps);
}

} // namespace mossleaf
