/*
 * Keeps the one process-wide pending deep link, logs each one that arrives, and notifies on every
 * change so that main windows can take it.
 */
#include "App/WidgetDeepLinkRouter.h"

#include "Foundation/UuidText.h"

#include <QLoggingCategory>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(deepLinkLog, "com.mossleaf.app.deeplink")

QString describe(const WidgetDeepLink &link)
{
    if (link.kind() == WidgetDeepLink::Kind::newNote)
        return QStringLiteral("newNote");
    return QStringLiteral("openNote ") + UuidText::toText(link.noteID());
}

} // namespace

WidgetDeepLinkRouter &WidgetDeepLinkRouter::shared()
{
    // Created on first use, with no parent and never deleted, so it lasts for the whole process.
    static WidgetDeepLinkRouter *const instance = new WidgetDeepLinkRouter;
    return *instance;
}

WidgetDeepLinkRouter::WidgetDeepLinkRouter(QObject *parent) : QObject(parent) {}

void WidgetDeepLinkRouter::setPending(const std::optional<WidgetDeepLink> &link)
{
    m_pending = link;
    // Arrivals only: a window taking the link clears it right away.
    if (link)
        qCInfo(deepLinkLog, "pending deep link: %s", qUtf8Printable(describe(*link)));
    // Emitted on every write, including a clear or the same link again.
    Q_EMIT pendingChanged();
}

} // namespace mossleaf
