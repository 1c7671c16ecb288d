/*
 * Permits one main-frame navigation to the URL last passed to show; refuses all others and all new
 * windows.
 */
#include "Features/Editor/Pane/Views/SVGWebPage.h"

namespace mossleaf {

void SVGWebPage::show(const QUrl &url)
{
    m_allowedUrl = url;
    load(url);
}

bool SVGWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // Clearing makes the permission single-use until show is called again.
    const bool allowed = isMainFrame && url == m_allowedUrl;
    if (allowed)
        m_allowedUrl.clear();
    return allowed;
}

QWebEnginePage *SVGWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

} // namespace mossleaf
