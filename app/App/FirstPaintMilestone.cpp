#include "App/FirstPaintMilestone.h"

#include "App/StartupMilestones.h"

#include <QEvent>
#include <QWidget>

namespace mossleaf {

FirstPaintMilestone::FirstPaintMilestone(QWidget *widget, const char *milestone,
                                         std::function<bool()> condition)
    : QObject(widget), m_milestone(milestone), m_condition(std::move(condition))
{
    widget->installEventFilter(this);
}

bool FirstPaintMilestone::eventFilter(QObject *watched, QEvent *event)
{
    // The paint about to run is the one that puts the content on screen.
    if (event->type() == QEvent::Paint && m_condition()) {
        StartupMilestones::reach(m_milestone);
        watched->removeEventFilter(this);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mossleaf
