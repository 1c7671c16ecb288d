/*
 * Shows one SVG drawing in a web view with its own profile. Each new text gets a fresh URL built
 * from a generation counter. The scheme handler is given that URL with its HTML, the interceptor
 * asks the handler for the URL on each request, and the page is told to navigate there. The scheme
 * is registered during static initialization, before any view exists.
 */
#include "Features/Editor/Pane/Views/SVGRenderView.h"

#include "Features/Editor/Pane/SVGPage.h"
#include "Features/Editor/Pane/Views/SVGRequestInterceptor.h"
#include "Features/Editor/Pane/Views/SVGSchemeHandler.h"
#include "Features/Editor/Pane/Views/SVGWebPage.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace mossleaf {
namespace {

// The scheme has to be known to Qt WebEngine before the application object exists.
void registerSVGScheme()
{
    SVGSchemeHandler::registerScheme();
}
// Q_CONSTRUCTOR_FUNCTION runs registerSVGScheme during static initialization, ahead of main and so
// ahead of the application object.
Q_CONSTRUCTOR_FUNCTION(registerSVGScheme)

} // namespace

SVGRenderView::SVGRenderView(QWidget *parent) : QWebEngineView(parent)
{
    // Without a storage name the profile is off the record; it is this view's alone.
    auto *profile = new QWebEngineProfile(this);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_handler = new SVGSchemeHandler(profile);
    profile->installUrlSchemeHandler(SVGSchemeHandler::scheme, m_handler);
    // The callback reads the handler's current URL on every request, so the interceptor follows
    // each setSvgText without being updated itself.
    profile->setUrlRequestInterceptor(
        new SVGRequestInterceptor([handler = m_handler] { return handler->pageUrl(); }, profile));

    m_page = new SVGWebPage(profile, profile);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    setPage(m_page);
}

// The page goes before its profile.
SVGRenderView::~SVGRenderView()
{
    // Detaching first keeps the view from pointing at a deleted page. The profile is a child of
    // this view and is only destroyed later, with the other children.
    setPage(nullptr);
    delete m_page;
}

void SVGRenderView::setSvgText(const QString &svgText)
{
    // The generation test lets the very first call through even for empty text, which would
    // otherwise equal the default-empty m_svgText and load nothing.
    if (m_generation > 0 && svgText == m_svgText)
        return;
    m_svgText = svgText;
    // A new address per text, e.g. mossleaf-svg:drawing-3 on the third change, makes every change
    // a fresh navigation, and the handler and interceptor stop accepting the previous address.
    const QUrl url(QString::fromLatin1(SVGSchemeHandler::scheme) + QStringLiteral(":drawing-") +
                   QString::number(++m_generation));
    m_handler->setPage(url, SVGPage::html(svgText).toUtf8());
    m_page->show(url);
}

} // namespace mossleaf
