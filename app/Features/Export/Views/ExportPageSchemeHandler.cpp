#include "Features/Export/Views/ExportPageSchemeHandler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace mossleaf {

QUrl ExportPageSchemeHandler::pageUrl()
{
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme));
    url.setHost(QString::fromLatin1(pageHost));
    url.setPath(QString::fromLatin1(pagePath));
    return url;
}

void ExportPageSchemeHandler::registerScheme()
{
    QWebEngineUrlScheme exportScheme{QByteArray(scheme)};
    exportScheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    exportScheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(exportScheme);
}

ExportPageSchemeHandler::ExportPageSchemeHandler(QByteArray pageHTML,
                                                 std::optional<QString> resourceDirectory,
                                                 QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_pageHTML(std::move(pageHTML)),
      m_resourceDirectory(std::move(resourceDirectory))
{
}

void ExportPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    if (url.host() != QLatin1String(pageHost)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (url.path() == QLatin1String(pagePath)) {
        auto *buffer = new QBuffer(job);
        buffer->setData(m_pageHTML);
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
        return;
    }
    if (!m_resourceDirectory) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // cleanPath folds "..", so a path that still lies under the folder cannot leave it.
    const QString root = QDir::cleanPath(*m_resourceDirectory);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + url.path());
    auto *file = new QFile(path, job);
    if (!path.startsWith(root + QLatin1Char('/')) || !file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8(),
               file);
}

} // namespace mossleaf
