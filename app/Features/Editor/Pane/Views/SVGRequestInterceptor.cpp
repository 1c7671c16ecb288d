/*
 * Blocks every request from the profile except a main-frame load of exactly the URL the callback
 * returns at that moment, so resources the SVG names are refused.
 */
#include "Features/Editor/Pane/Views/SVGRequestInterceptor.h"

namespace mossleaf {

SVGRequestInterceptor::SVGRequestInterceptor(PageUrl pageUrl, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_pageUrl(std::move(pageUrl))
{
}

void SVGRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const bool isPage = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                        info.requestUrl() == m_pageUrl();
    info.block(!isPage);
}

} // namespace mossleaf
