#include "App/StartupMilestones.h"

#include <QElapsedTimer>

namespace mossleaf {

namespace {

QElapsedTimer &clock()
{
    static QElapsedTimer timer;
    return timer;
}

} // namespace

void StartupMilestones::startClock()
{
    clock().start();
}

void StartupMilestones::reach(const char *milestone)
{
    qCInfo(logger, "%s at %lld ms", milestone, clock().isValid() ? clock().elapsed() : -1);
}

const QLoggingCategory &StartupMilestones::logger()
{
    static const QLoggingCategory category("com.mossleaf.app.startup");
    return category;
}

} // namespace mossleaf
