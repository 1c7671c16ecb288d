#pragma once

#include "Features/NoteList/DebounceTimer.h"

#include <QTimer>

namespace mossleaf {

// The wait on a single-shot QTimer of the GUI thread.
class QtDebounceTimer : public DebounceTimer
{
public:
    QtDebounceTimer();

    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace mossleaf
