/*
 * Runs the quit as a small state machine: start moves idle to storingEdits, the store step's end
 * moves it to refreshing, and the refresh step's end or the timer moves it to exited. Every
 * transition checks the stage first, so callbacks that arrive late do nothing.
 */
#include "App/QuitSequence.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QTimer>

namespace mossleaf {

QuitSequence::QuitSequence(Steps steps, std::chrono::milliseconds timeLimit, QObject *parent)
    : QObject(parent), m_steps(std::move(steps)), m_timeLimit(timeLimit)
{
}

const QLoggingCategory &QuitSequence::logger()
{
    static const QLoggingCategory category("com.mossleaf.app.quit");
    return category;
}

void QuitSequence::start()
{
    // A second request while running, or after exit, is ignored.
    if (m_stage != Stage::idle)
        return;
    m_stage = Stage::storingEdits;
    m_deadline = QDeadlineTimer(m_timeLimit);
    // Timer and deadline start together, so deadline() tells exec how much of the limit is left.
    QTimer::singleShot(m_timeLimit, this, &QuitSequence::timeUp);
    whenFinished(m_steps.storeEdits(), this, [this] { refresh(); });
}

void QuitSequence::whenFinished(const QFuture<void> &future, QObject *context,
                                std::function<void()> action)
{
    // Parented to the context so it dies with it; it also deletes itself once it has finished.
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, context,
                     [watcher, action = std::move(action)] {
                         watcher->deleteLater();
                         action();
                     });
    watcher->setFuture(future);
}

void QuitSequence::refresh()
{
    if (m_stage != Stage::storingEdits)
        return;
    m_stage = Stage::refreshing;
    whenFinished(m_steps.refreshSnapshot(), this, [this] { exit(); });
}

void QuitSequence::timeUp()
{
    // The timer still fires after a normal exit; then this does nothing.
    if (!isRunning())
        return;
    m_ranOutOfTime = true;
    qCCritical(logger, "quitting after %lld ms although %s", qint64(m_timeLimit.count()),
               m_stage == Stage::storingEdits ? "pane edits were still being stored"
                                              : "the widget snapshot was still being written");
    exit();
}

void QuitSequence::exit()
{
    // Both the timer and the refresh step can reach exit; only the first one calls the exit step.
    if (m_stage == Stage::exited)
        return;
    m_stage = Stage::exited;
    m_steps.exit();
}

} // namespace mossleaf
