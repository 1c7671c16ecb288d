#include "Features/Editor/WebView/EditorNavigationPolicy.h"

#include "Features/Editor/Bridge/EditorBridge.h"

namespace mossleaf {

EditorNavigationPolicy::EditorNavigationPolicy(QUrl pageUrl) : m_pageUrl(std::move(pageUrl)) {}

EditorNavigationPolicy::Decision EditorNavigationPolicy::decide(const QUrl &url,
                                                                QWebEnginePage::NavigationType type,
                                                                bool isMainFrame, bool byUser) const
{
    // Only the native side loads the page (a typed navigation); the page itself may not
    // reload or leave it, since that would drop the open document.
    if (isMainFrame && type == QWebEnginePage::NavigationTypeTyped && !m_pageUrl.isEmpty() &&
        url.adjusted(QUrl::RemoveFragment) == m_pageUrl)
        return Decision::allow;
    if (type == QWebEnginePage::NavigationTypeLinkClicked && byUser &&
        EditorBridge::isExternalLink(url))
        return Decision::openExternally;
    return Decision::refuse;
}

EditorNavigationPolicy::Decision EditorNavigationPolicy::decideNewWindow(const QUrl &url,
                                                                         bool byUser) const
{
    return byUser && EditorBridge::isExternalLink(url) ? Decision::openExternally
                                                       : Decision::refuse;
}

} // namespace mossleaf
