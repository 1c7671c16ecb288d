#pragma once

#include <chrono>
#include <functional>

namespace mossleaf {

// A single-shot wait that a new start restarts. Injected so tests move time by hand.
class DebounceTimer
{
public:
    virtual ~DebounceTimer() = default;

    // Replaces any wait still running.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
};

} // namespace mossleaf
