/*
 * Runs one pending callback after a delay on a single-shot QTimer; a new start replaces the
 * earlier callback and restarts the wait, and stop discards it.
 */
#include "Features/NoteList/QtDebounceTimer.h"

namespace mossleaf {

QtDebounceTimer::QtDebounceTimer()
{
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] {
        // Taken first: the callback may start the next wait.
        const std::function<void()> onTimeout = std::exchange(m_onTimeout, nullptr);
        if (onTimeout)
            onTimeout();
    });
}

void QtDebounceTimer::start(std::chrono::milliseconds delay, std::function<void()> onTimeout)
{
    m_onTimeout = std::move(onTimeout);
    m_timer.start(delay);
}

void QtDebounceTimer::stop()
{
    m_timer.stop();
    m_onTimeout = nullptr;
}

} // namespace mossleaf
