#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <functional>

namespace mossleaf {

// Lets through the drawing's page alone: the SVG may name remote or local resources, and
// none of them may be fetched.
class SVGRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using PageUrl = std::function<QUrl()>;

    SVGRequestInterceptor(PageUrl pageUrl, QObject *parent);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    PageUrl m_pageUrl;
};

} // namespace mossleaf
