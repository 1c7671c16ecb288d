#pragma once

#include <QLoggingCategory>

namespace mossleaf {

// Logs the steps of start-up under "com.mossleaf.app.startup" with the milliseconds since the
// process started (to the kernel's 10 ms tick; main starts the clock first thing). The
// start-up benchmark reads these lines.
class StartupMilestones
{
public:
    StartupMilestones() = delete;

    static void startClock();
    static void reach(const char *milestone);

    static const QLoggingCategory &logger();
};

} // namespace mossleaf
