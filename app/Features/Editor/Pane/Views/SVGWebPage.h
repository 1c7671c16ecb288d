#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace mossleaf {

// A page that goes only where the viewer sends it: links, redirects and new windows are refused.
class SVGWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

    // Loads the drawing's page; the one navigation this page accepts.
    void show(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    QUrl m_allowedUrl;
};

} // namespace mossleaf
