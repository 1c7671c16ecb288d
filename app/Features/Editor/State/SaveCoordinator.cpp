/*
 * Gathers the pending saves of all panes, and writes left by closed panes, into one report. Panes
 * register a flush and an unstored query. addWrite starts a write at once and keeps it in m_writes
 * until an attempt reports nothing unstored. flushAll makes a Run, gives it a copy of the panes
 * and each write's current future, and schedules timeUp. The Run fulfils its promise once every
 * entry has reported or time is up, then deletes itself.
 */
#include "Features/Editor/State/SaveCoordinator.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QSet>

namespace mossleaf {

namespace {

QString timeLimitMessage()
{
    return QStringLiteral("제한 시간 안에 저장을 마치지 못했습니다.");
}

QString unknownOutcomeMessage()
{
    return QStringLiteral("저장되었는지 확인하지 못했습니다.");
}

// Calls `done` once the future has finished, whether it succeeded or was cancelled.
template <typename T>
void whenFinished(const QFuture<T> &future, QObject *context,
                  std::function<void(const QFuture<T> &)> done)
{
    // The watcher is parented to the context, so it is removed along with the context.
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done] {
        // deleteLater rather than delete, because this runs inside the watcher's own signal.
        watcher->deleteLater();
        done(watcher->future());
    });
    // The future is set after connecting, so finished is not missed.
    watcher->setFuture(future);
}

std::optional<UnstoredEdits> writeResult(const QFuture<std::optional<UnstoredEdits>> &future,
                                         const UnstoredEdits &edits)
{
    // A cancelled or result-less future cannot tell what was stored, so the write's edits are
    // reported with the unknown-outcome reason.
    if (future.isCanceled() || future.resultCount() == 0)
        return UnstoredEdits{edits.paneInstanceID, edits.noteID, edits.title,
                             unknownOutcomeMessage()};
    return future.result();
}

} // namespace

// One flushAll: collects what each pane and write reports and finishes once all have, or at
// the time limit, whichever comes first.
class SaveCoordinator::Run : public QObject
{
public:
    explicit Run(QObject *parent) : QObject(parent) { m_promise.start(); }

    QFuture<FlushReport> future() { return m_promise.future(); }

    void addPane(const QUuid &id, const FlushAction &flush, const UnstoredQuery &unstored)
    {
        // The entry stays until the flush finishes, so timeUp can tell which panes are late.
        m_waitingPanes.insert(id, unstored);
        whenFinished<void>(flush(), this, [this, id](const QFuture<void> &) {
            // Once timeUp has cleared the map, take gives an empty query, so a late pane adds
            // nothing.
            const UnstoredQuery query = m_waitingPanes.take(id);
            report(query ? query() : std::nullopt);
            finishIfDone();
        });
    }

    void addWrite(quint64 key, const QFuture<std::optional<UnstoredEdits>> &running,
                  const UnstoredEdits &edits)
    {
        m_waitingWrites.insert(key, edits);
        whenFinished<std::optional<UnstoredEdits>>(
            running, this, [this, key](const QFuture<std::optional<UnstoredEdits>> &future) {
                report(writeResult(future, m_waitingWrites.take(key)));
                finishIfDone();
            });
    }

    void timeUp()
    {
        // A late pane is asked what it still holds, since its failures show there.
        for (const UnstoredQuery &query : std::as_const(m_waitingPanes))
            report(query ? query() : std::nullopt);
        for (const UnstoredEdits &edits : std::as_const(m_waitingWrites))
            report(
                UnstoredEdits{edits.paneInstanceID, edits.noteID, edits.title, timeLimitMessage()});
        m_waitingPanes.clear();
        m_waitingWrites.clear();
        finishIfDone();
    }

    void finishIfDone()
    {
        // m_finished stops a second completion, whether from a late callback or from the time
        // limit.
        if (m_finished || !m_waitingPanes.isEmpty() || !m_waitingWrites.isEmpty())
            return;
        m_finished = true;
        m_promise.addResult(m_report);
        m_promise.finish();
        // Deleting the run later also removes the watchers parented to it.
        deleteLater();
    }

private:
    void report(const std::optional<UnstoredEdits> &edits)
    {
        if (edits)
            m_report.unstored.append(*edits);
    }

    QPromise<FlushReport> m_promise;
    FlushReport m_report;
    QHash<QUuid, UnstoredQuery> m_waitingPanes;
    QHash<quint64, UnstoredEdits> m_waitingWrites;
    bool m_finished = false;
};

SaveCoordinator &SaveCoordinator::shared()
{
    // Created on first use with the system clock and never deleted, so it outlives every pane.
    static SaveCoordinator *const instance = new SaveCoordinator;
    return *instance;
}

SaveCoordinator::SaveCoordinator(std::shared_ptr<EditorClock> clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock))
{
}

void SaveCoordinator::registerFlush(const QUuid &id, FlushAction flush, UnstoredQuery unstored)
{
    m_panes.insert(id, {std::move(flush), std::move(unstored)});
}

void SaveCoordinator::unregisterFlush(const QUuid &id)
{
    m_panes.remove(id);
}

QFuture<std::optional<UnstoredEdits>> SaveCoordinator::addWrite(UnstoredEdits edits,
                                                                WriteAction write)
{
    // Keys start at 1 and only grow, so every write gets a key of its own.
    const quint64 key = ++m_nextWrite;
    m_writes.insert(key, {std::move(edits), std::move(write), {}, std::nullopt});
    start(key);
    // Returns the future of this first attempt; retries started by flushAll get new futures.
    return m_writes[key].running;
}

void SaveCoordinator::start(quint64 key)
{
    Write &write = m_writes[key];
    // Cleared so a write that is running again does not still count as failed.
    write.failure.reset();
    write.running = write.action();
    // The attempt number lets the callback ignore a completion from an attempt that a retry has
    // replaced.
    const quint64 attempt = ++write.attempt;
    whenFinished<std::optional<UnstoredEdits>>(
        write.running, this,
        [this, key, attempt](const QFuture<std::optional<UnstoredEdits>> &future) {
            const auto found = m_writes.find(key);
            if (found == m_writes.end() || found->attempt != attempt)
                return;
            // Nothing unstored means all is stored, so the write is removed. Otherwise it stays to
            // be retried in the next flushAll.
            found->failure = writeResult(future, found->edits);
            if (!found->failure)
                m_writes.erase(found);
        });
}

QFuture<FlushReport> SaveCoordinator::flushAll(std::chrono::milliseconds timeLimit)
{
    auto *run = new Run(this);
    const QFuture<FlushReport> report = run->future();
    // A flush may register or remove panes; this run keeps the ones registered now.
    const QHash<QUuid, Pane> panes = m_panes;
    for (auto pane = panes.cbegin(); pane != panes.cend(); ++pane)
        run->addPane(pane.key(), pane->flush, pane->unstored);
    for (const quint64 key : m_writes.keys()) {
        // A write that failed before is tried again; one still running is waited for.
        if (m_writes[key].failure)
            start(key);
        // Read after start, so the run waits on the new attempt's future.
        const Write &write = m_writes[key];
        run->addWrite(key, write.running, write.edits);
    }
    // At the limit, timeUp reports whatever is still waiting as unstored.
    m_clock->callAfter(timeLimit, run, [run] { run->timeUp(); });
    // With no panes and no writes, the run finishes at once with an empty report.
    run->finishIfDone();
    return report;
}

} // namespace mossleaf
