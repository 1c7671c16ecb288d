#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <utility>

namespace mossleaf {

// Sends one request of the web-API provider and waits for its answer on the calling thread (any
// thread: the wait runs a local event loop). A GET follows up to five redirects by hand: the
// "Authorization" header goes only to the request's own origin and never from https to http.
class GraphHttpClient
{
public:
    static constexpr int timeoutMilliseconds = 30000;

    struct Response
    {
        int status = 0;
        QByteArray body;
        QByteArray retryAfter;
    };

    GraphHttpClient() = delete;

    // Throws AppError cloudUnavailable when no HTTP answer arrives: no connection, 30 s without
    // progress, a redirect that would lower the connection's security.
    static Response send(const QByteArray &method, const QUrl &url,
                         const QList<std::pair<QByteArray, QByteArray>> &headers,
                         const QByteArray &body = QByteArray());
};

} // namespace mossleaf
