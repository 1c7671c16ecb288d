#pragma once

#include <QDeadlineTimer>
#include <QFuture>
#include <QLoggingCategory>
#include <QObject>
#include <chrono>
#include <functional>

namespace mossleaf {

// The one way the application ends, however it is asked: store every pane's pending edits,
// then rewrite the widget snapshot, then exit. A request while it runs joins it. It never
// hangs: once the time limit is reached it logs what was still running and exits anyway.
class QuitSequence : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{10000};

    struct Steps
    {
        std::function<QFuture<void>()> storeEdits;
        std::function<QFuture<void>()> refreshSnapshot;
        // Ends the event loop; called once.
        std::function<void()> exit;
    };

    explicit QuitSequence(Steps steps, std::chrono::milliseconds timeLimit = defaultTimeLimit,
                          QObject *parent = nullptr);

    void start();

    // "com.mossleaf.app.quit"
    static const QLoggingCategory &logger();

    // Runs the action on the context's thread once the future has finished, whether it
    // succeeded, failed or was cancelled: a step that went wrong must not stop the quit.
    static void whenFinished(const QFuture<void> &future, QObject *context,
                             std::function<void()> action);

    bool isRunning() const
    {
        return m_stage == Stage::storingEdits || m_stage == Stage::refreshing;
    }
    bool hasExited() const { return m_stage == Stage::exited; }
    bool ranOutOfTime() const { return m_ranOutOfTime; }
    // What is left of the time limit, for the last wait on the storage thread; forever until
    // a quit has started.
    QDeadlineTimer deadline() const { return m_deadline; }

private:
    enum class Stage { idle, storingEdits, refreshing, exited };

    void refresh();
    void timeUp();
    void exit();

    Steps m_steps;
    const std::chrono::milliseconds m_timeLimit;
    Stage m_stage = Stage::idle;
    bool m_ranOutOfTime = false;
    QDeadlineTimer m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
};

} // namespace mossleaf
