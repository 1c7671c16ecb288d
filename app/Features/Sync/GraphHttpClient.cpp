/*
 * Sends one HTTP request synchronously by running a local event loop until the reply finishes. GET
 * redirects are followed by hand, so the code can refuse downgrades and drop the Authorization
 * header once the request leaves the original origin.
 */
#include "Features/Sync/GraphHttpClient.h"

#include "Storage/AppError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace mossleaf {

namespace {

constexpr int maximumRedirects = 5;

// Missing ports default to 443 for https and 80 otherwise, so a URL with no port equals one with
// an explicit 443.
bool isSameOrigin(const QUrl &first, const QUrl &second)
{
    return first.scheme() == second.scheme() && first.host() == second.host() &&
           first.port(first.scheme() == QLatin1String("https") ? 443 : 80) ==
               second.port(second.scheme() == QLatin1String("https") ? 443 : 80);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

GraphHttpClient::Response
GraphHttpClient::send(const QByteArray &method, const QUrl &url,
                      const QList<std::pair<QByteArray, QByteArray>> &headers,
                      const QByteArray &body)
{
    QNetworkAccessManager network;
    QUrl target = url;
    bool sendsCredentials = true;
    // redirect counts the hops followed. After maximumRedirects, a redirect response is returned
    // as it is.
    for (int redirect = 0;; ++redirect) {
        QNetworkRequest request(target);
        request.setTransferTimeout(timeoutMilliseconds);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        for (const auto &[name, value] : headers) {
            // The header name is compared case-insensitively, so every spelling of Authorization
            // is withheld once credentials are off.
            if (sendsCredentials || name.compare("Authorization", Qt::CaseInsensitive) != 0)
                request.setRawHeader(name, value);
        }
        // The unique_ptr deletes each reply at the end of its iteration, including on throw.
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A missing HTTP status means no response arrived, whether from a network failure or the
        // transfer timeout.
        if (!status.isValid())
            throw AppError::cloudUnavailable();
        const QUrl location =
            target.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        // Only GET is followed; other methods get the 3xx response back. The location != target
        // check stops a redirect that points to itself.
        if (method == "GET" && isRedirect(status.toInt()) && location != target &&
            redirect < maximumRedirects) {
            // A move from https to http is rejected; http to http is allowed.
            if (location.scheme() != QLatin1String("https") &&
                !(location.scheme() == QLatin1String("http") &&
                  target.scheme() == QLatin1String("http")))
                throw AppError::cloudUnavailable();
            // Compared with the original URL, not the previous hop. Once false it stays false, so
            // returning to the first host does not restore credentials.
            sendsCredentials = sendsCredentials && isSameOrigin(location, url);
            target = location;
            continue;
        }
        return Response{status.toInt(), reply->readAll(), reply->rawHeader("Retry-After")};
    }
}

} // namespace mossleaf
