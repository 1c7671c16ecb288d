#include "Features/Sync/LoopbackRedirectListener.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace mossleaf {

namespace {

// Bounds the bytes buffered per connection before the request line ends; 16 KiB without a CRLF
// aborts the socket.
constexpr qsizetype maximumRequestHeadSize = 16 * 1024;

void answer(QTcpSocket *socket, const QByteArray &status, const QString &text)
{
    const QByteArray page =
        "<!DOCTYPE html><html lang=\"ko\"><meta charset=\"utf-8\"><title>Mossleaf"
        "</title><p>" +
        text.toUtf8() + "</p></html>";
    socket->write("HTTP/1.1 " + status +
                  "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                  "Connection: close\r\nContent-Length: " +
                  QByteArray::number(page.size()) + "\r\n\r\n" + page);
    socket->flush();
    socket->disconnectFromHost();
}

} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(const QUrl &redirectURI)
    : m_redirectURI(redirectURI)
{
    if (!redirectURI.isValid() || redirectURI.scheme() != QLatin1String("http") ||
        redirectURI.host() != QLatin1String("127.0.0.1"))
        return;
    // An address without a port gives -1, clamped to 0, which asks the system for a free port; the
    // port actually bound is then written back so the authorize request names it.
    if (!m_server.listen(QHostAddress::LocalHost, quint16(qMax(0, redirectURI.port()))))
        return;
    m_redirectURI.setPort(m_server.serverPort());
}

std::optional<QUrl> LoopbackRedirectListener::waitForCallback(std::chrono::milliseconds timeout)
{
    if (!m_server.isListening())
        return std::nullopt;
    const QString path =
        m_redirectURI.path().isEmpty() ? QStringLiteral("/") : m_redirectURI.path();
    std::optional<QUrl> callback;
    QEventLoop loop;
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    const QByteArray origin =
        m_redirectURI.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .toEncoded();
    QObject::connect(&m_server, &QTcpServer::newConnection, &loop, [&] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parenting each socket to the loop deletes them all when this method returns.
            socket->setParent(&loop);
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, head] {
                // After the first accepted callback, later data on any socket is ignored so the
                // callback cannot be replaced.
                if (callback)
                    return;
                head->append(socket->read(maximumRequestHeadSize - head->size()));
                const qsizetype lineEnd = head->indexOf("\r\n");
                if (lineEnd < 0) {
                    if (head->size() >= maximumRequestHeadSize)
                        socket->abort();
                    return;
                }
                const QList<QByteArray> parts = head->left(lineEnd).split(' ');
                const QUrl called =
                    parts.size() == 3 && parts[0] == "GET" && parts[1].startsWith('/')
                        ? QUrl::fromEncoded(origin + parts[1], QUrl::StrictMode)
                        : QUrl();
                if (!called.isValid() || called.path() != path) {
                    answer(socket, "404 Not Found",
                           QStringLiteral("Mossleaf 로그인 주소가 아닙니다."));
                    return;
                }
                callback = called;
                answer(socket, "200 OK",
                       QStringLiteral("로그인을 마쳤습니다. 이 창을 닫고 Mossleaf로 돌아가세요."));
                loop.quit();
            });
        }
    });
    loop.exec();
    return callback;
}

} // namespace mossleaf
