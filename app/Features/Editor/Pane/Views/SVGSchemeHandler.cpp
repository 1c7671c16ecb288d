/*
 * Registers the scheme with path syntax and serves a single HTML page. setPage stores a URL and
 * its bytes, and requestStarted replies with those bytes for that URL and fails any other.
 */
#include "Features/Editor/Pane/Views/SVGSchemeHandler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace mossleaf {

void SVGSchemeHandler::registerScheme()
{
    QWebEngineUrlScheme definition(scheme);
    definition.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(definition);
}

void SVGSchemeHandler::setPage(const QUrl &url, const QByteArray &html)
{
    m_pageUrl = url;
    m_html = html;
}

void SVGSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestUrl() != m_pageUrl) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Parenting the buffer to the job frees it together with the job.
    auto *body = new QBuffer(job);
    body->setData(m_html);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
}

} // namespace mossleaf
