/*
 * Serves in-memory HTML pages, plus files from an optional resource folder, through a custom URL
 * scheme for web views. addPage stores each page under its own host "page-N" and returns its
 * /page.html URL. Other paths on a known host are read from the folder. registerScheme must run
 * before the web engine starts, as Qt requires.
 */
#include "Features/Export/Views/ExportPageSchemeHandler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace mossleaf {

namespace {

const QString pagePath = QStringLiteral("/page.html");

} // namespace

void ExportPageSchemeHandler::registerScheme()
{
    QWebEngineUrlScheme exportScheme{QByteArray(scheme)};
    // Host syntax keeps the host in the URL, which is how pages are told apart.
    exportScheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    exportScheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(exportScheme);
}

ExportPageSchemeHandler::ExportPageSchemeHandler(std::optional<QString> resourceDirectory,
                                                 QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_resourceDirectory(std::move(resourceDirectory))
{
}

QUrl ExportPageSchemeHandler::addPage(QByteArray html)
{
    // The counter only grows, so a removed page's host is never reused by this handler.
    const QString host = QStringLiteral("page-%1").arg(m_nextPage++);
    m_pages.insert(host, std::move(html));
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme));
    url.setHost(host);
    url.setPath(pagePath);
    return url;
}

void ExportPageSchemeHandler::removePage(const QUrl &url)
{
    m_pages.remove(url.host());
}

void ExportPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const auto page = m_pages.constFind(url.host());
    // Unknown or removed hosts fail every path, resources included.
    if (page == m_pages.cend()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (url.path() == pagePath) {
        // The buffer is parented to the job, so it is freed with the job.
        auto *buffer = new QBuffer(job);
        buffer->setData(*page);
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
        return;
    }
    if (!m_resourceDirectory) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // cleanPath folds "..", so a path that still lies under the folder cannot leave it.
    const QString root = QDir::cleanPath(*m_resourceDirectory);
    // With root "/res", the path "/../x" cleans to "/x", which fails the prefix check below.
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + url.path());
    // The file is parented to the job, which frees it even on failure.
    auto *file = new QFile(path, job);
    if (!path.startsWith(root + QLatin1Char('/')) || !file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The MIME type is taken from the file extension alone; the content is not inspected.
    job->reply(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8(),
               file);
}

} // namespace mossleaf
