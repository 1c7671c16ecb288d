#include "App/StartupMilestones.h"

#include <QElapsedTimer>
#include <QFile>

#include <ctime>
#include <unistd.h>

namespace mossleaf {

namespace {

struct Clock
{
    QElapsedTimer sinceStart;
    // How long the process had already run when the clock started: loading its libraries
    // counts too. Zero when the kernel does not say.
    qint64 processAgeMs = 0;
};

Clock &clock()
{
    static Clock instance;
    return instance;
}

// The process's start time in clock ticks since boot is field 22 of /proc/self/stat; the
// fields after the parenthesised command name hold no spaces of their own.
qint64 processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    constexpr int startTimeField = 22 - 3;
    timespec now = {};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (fields.size() <= startTimeField || ticksPerSecond <= 0 ||
        clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    const double startedSeconds = fields[startTimeField].toDouble() / double(ticksPerSecond);
    const double nowSeconds = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    return qMax<qint64>(0, qint64((nowSeconds - startedSeconds) * 1000));
}

} // namespace

void StartupMilestones::startClock()
{
    clock().sinceStart.start();
    clock().processAgeMs = processAgeMs();
}

void StartupMilestones::reach(const char *milestone)
{
    const Clock &started = clock();
    const qint64 ms =
        started.sinceStart.isValid() ? started.processAgeMs + started.sinceStart.elapsed() : -1;
    qCInfo(logger, "%s at %lld ms", milestone, ms);
}

const QLoggingCategory &StartupMilestones::logger()
{
    static const QLoggingCategory category("com.mossleaf.app.startup");
    return category;
}

} // namespace mossleaf
