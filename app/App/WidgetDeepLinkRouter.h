#pragma once

#include "Services/WidgetDeepLink.h"

#include <QObject>
#include <optional>

namespace mossleaf {

// Holds, for the whole process, the one deep link that arrived from outside and that no main
// window has taken yet; a newer link replaces an older one. GUI thread only.
class WidgetDeepLinkRouter : public QObject
{
    Q_OBJECT

public:
    static WidgetDeepLinkRouter &shared();

    explicit WidgetDeepLinkRouter(QObject *parent = nullptr);

    const std::optional<WidgetDeepLink> &pending() const { return m_pending; }
    // Every write notifies, so a window that takes the link sees each new arrival.
    void setPending(const std::optional<WidgetDeepLink> &link);

Q_SIGNALS:
    void pendingChanged();

private:
    std::optional<WidgetDeepLink> m_pending;
};

} // namespace mossleaf
