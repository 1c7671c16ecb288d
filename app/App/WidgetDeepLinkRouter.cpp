#include "App/WidgetDeepLinkRouter.h"

#include "Foundation/UuidText.h"

#include <QLoggingCategory>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(deepLinkLog, "com.mossleaf.app.deeplink")

QString describe(const std::optional<WidgetDeepLink> &link)
{
    if (!link)
        return QStringLiteral("none");
    if (link->kind() == WidgetDeepLink::Kind::newNote)
        return QStringLiteral("newNote");
    return QStringLiteral("openNote ") + UuidText::toText(link->noteID());
}

} // namespace

WidgetDeepLinkRouter &WidgetDeepLinkRouter::shared()
{
    static WidgetDeepLinkRouter *const instance = new WidgetDeepLinkRouter;
    return *instance;
}

WidgetDeepLinkRouter::WidgetDeepLinkRouter(QObject *parent) : QObject(parent) {}

void WidgetDeepLinkRouter::setPending(const std::optional<WidgetDeepLink> &link)
{
    m_pending = link;
    qCInfo(deepLinkLog, "pending deep link: %s", qUtf8Printable(describe(link)));
    Q_EMIT pendingChanged();
}

} // namespace mossleaf
