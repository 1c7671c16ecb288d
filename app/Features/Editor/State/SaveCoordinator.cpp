#include "Features/Editor/State/SaveCoordinator.h"

#include <QFutureWatcher>
#include <QPromise>
#include <memory>

namespace mossleaf {

namespace {

using Step = std::function<QFuture<void>()>;

// Starts each step once the previous one has finished, whether it succeeded or was cancelled,
// so one pane that went away does not stop the others from being stored.
void runInOrder(QObject *context, std::shared_ptr<QList<Step>> steps, qsizetype index,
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
                         runInOrder(context, steps, index + 1, done);
                     });
    watcher->setFuture((*steps)[index]());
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
    m_pendingWrites.removeIf([](const QFuture<void> &future) { return future.isFinished(); });
    m_pendingWrites.append(write);
}

QFuture<void> SaveCoordinator::flushAll()
{
    m_pendingWrites.removeIf([](const QFuture<void> &future) { return future.isFinished(); });
    if (m_pendingFlushes.isEmpty() && m_pendingWrites.isEmpty())
        return QtFuture::makeReadyFuture();
    auto steps = std::make_shared<QList<Step>>();
    for (const FlushAction &flush : std::as_const(m_pendingFlushes))
        steps->append(flush);
    // Writes still running once the flushes are done are waited for one by one.
    steps->append([this] {
        m_pendingWrites.removeIf([](const QFuture<void> &future) { return future.isFinished(); });
        auto writes = std::make_shared<QList<Step>>();
        for (const QFuture<void> &write : std::as_const(m_pendingWrites))
            writes->append([write] { return write; });
        auto written = std::make_shared<QPromise<void>>();
        QFuture<void> allWritten = written->future();
        written->start();
        runInOrder(this, writes, 0, written);
        return allWritten;
    });
    auto done = std::make_shared<QPromise<void>>();
    QFuture<void> finished = done->future();
    done->start();
    runInOrder(this, steps, 0, done);
    return finished;
}

} // namespace mossleaf
