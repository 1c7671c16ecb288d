#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace mossleaf {

// Serves the drawing's page, and only that, to the SVG view's own profile.
class SVGSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // A constant, not a QByteArray: the scheme is registered from a static constructor, which
    // may run before another file's statics are made.
    static constexpr char scheme[] = "mossleaf-svg";

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Registers the scheme with Qt WebEngine; must run before the application object exists.
    static void registerScheme();

    void setPage(const QUrl &url, const QByteArray &html);
    const QUrl &pageUrl() const { return m_pageUrl; }
    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QUrl m_pageUrl;
    QByteArray m_html;
};

} // namespace mossleaf
