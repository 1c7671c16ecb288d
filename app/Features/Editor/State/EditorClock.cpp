/*
 * Provides the real clock: one shared instance made on first use, which reads the system time and
 * runs delayed actions through single-shot timers tied to a context.
 */
#include "Features/Editor/State/EditorClock.h"

#include <QTimer>

namespace mossleaf {

std::shared_ptr<EditorClock> EditorClock::system()
{
    static const std::shared_ptr<EditorClock> clock = std::make_shared<EditorClock>();
    return clock;
}

Date EditorClock::now() const
{
    return Date::now();
}

void EditorClock::callAfter(std::chrono::milliseconds pause, const QObject *context,
                            std::function<void()> action)
{
    QTimer::singleShot(pause, context, std::move(action));
}

} // namespace mossleaf
