#include "Features/Workspace/SplitRatioSetting.h"

#include <QEvent>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace mossleaf {

const QString SplitRatioSetting::key = QStringLiteral("Mossleaf.splitRatio");

SplitRatioSetting::SplitRatioSetting(QObject *parent) : QObject(parent)
{
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(syncIntervalMs);
    connect(&m_syncTimer, &QTimer::timeout, this, [this] { m_settings.sync(); });
    // QSettings writes its file on the first event-loop turn after each change; the filter takes
    // that over so the writes of one drag are gathered. Whatever is pending when the settings
    // object ends is written by its destructor.
    m_settings.installEventFilter(this);
}

double SplitRatioSetting::read() const
{
    bool isNumber = false;
    const double stored = m_settings.value(key).toDouble(&isNumber);
    if (!isNumber || !std::isfinite(stored) || stored <= 0)
        return defaultRatio;
    return std::clamp(stored, minimumRatio, maximumRatio);
}

void SplitRatioSetting::write(double ratio)
{
    m_settings.setValue(key, ratio);
}

bool SplitRatioSetting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_settings && event->type() == QEvent::UpdateRequest) {
        if (!m_syncTimer.isActive())
            m_syncTimer.start();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mossleaf
