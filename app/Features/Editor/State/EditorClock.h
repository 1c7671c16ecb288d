#pragma once

#include "Foundation/Date.h"

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace mossleaf {

// The time an editor pane lives by: the current time, and actions run once a pause has passed.
// This is the system's clock; tests put one of their own in its place to move time themselves.
class EditorClock
{
public:
    virtual ~EditorClock() = default;

    static std::shared_ptr<EditorClock> system();

    virtual Date now() const;
    // Runs the action on the GUI thread once the pause has passed, unless the context is gone by
    // then.
    virtual void callAfter(std::chrono::milliseconds pause, const QObject *context,
                           std::function<void()> action);
};

} // namespace mossleaf
