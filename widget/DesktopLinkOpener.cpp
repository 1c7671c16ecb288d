/*
 * Passes each link to QDesktopServices and logs a warning only when opening fails.
 */
#include "DesktopLinkOpener.h"

#include "WidgetLog.h"

#include <QDesktopServices>

namespace mossleaf {

void DesktopLinkOpener::open(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        qCWarning(widgetLog) << "could not open" << url.toString();
}

} // namespace mossleaf
