/*
 * Serves HTTP/1.1 on loopback for tests of network clients. The server listens on a port the
 * system picks, and url() or port() report it. For each accepted connection, accept() collects
 * bytes into that connection's buffer until the head and a Content-Length body have arrived. It
 * then parses one request, stops reading that socket, appends the request to requests and hands it
 * to the handler with the connection's Exchange. Every head the Exchange writes says Connection:
 * close, so each connection carries a single request and response. When a socket disconnects,
 * clientDisconnects grows unless the Exchange had already closed it.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace mossleaf {

// A small HTTP/1.1 server on 127.0.0.1 for tests of network clients: each request goes to a
// handler that answers at once or writes its response in timed pieces. Records every request and
// every connection the client closed.
class LocalHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    // One connection's answer. Writes go out in order; after() runs a step later on the event loop.
    class Exchange
    {
    public:
        explicit Exchange(QTcpSocket *socket) : m_socket(socket) {}

        // Adds Content-Length from the body size, sends head and body, then closes the connection.
        void respond(int status, const QByteArray &body,
                     const QList<std::pair<QByteArray, QByteArray>> &headers = {})
        {
            auto all = headers;
            all.append({"Content-Length", QByteArray::number(body.size())});
            writeHead(status, all);
            write(body);
            close();
        }
        // A head without Content-Length: the body ends when the connection closes.
        void writeHead(int status, const QList<std::pair<QByteArray, QByteArray>> &headers = {})
        {
            // The reason phrase is always "Status", whatever the code.
            QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
            for (const auto &[name, value] : headers)
                head += name + ": " + value + "\r\n";
            head += "Connection: close\r\n\r\n";
            write(head);
        }
        void write(const QByteArray &bytes)
        {
            // The QPointer turns null once the socket is destroyed, and writes after that are
            // dropped.
            if (m_socket)
                m_socket->write(bytes);
        }
        void close()
        {
            // Set before disconnecting, because disconnectFromHost can emit disconnected at once
            // when nothing is left to write, and that handler reads this flag.
            m_closed = true;
            if (m_socket)
                m_socket->disconnectFromHost();
        }
        bool closedByServer() const { return m_closed; }
        void after(int milliseconds, std::function<void()> step)
        {
            // The socket is the timer's context, so the step does not run once the socket has been
            // destroyed.
            QTimer::singleShot(milliseconds, m_socket.data(), std::move(step));
        }
        bool isOpen() const
        {
            return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
        }

    private:
        QPointer<QTcpSocket> m_socket;
        bool m_closed = false;
    };

    using Handler = std::function<void(const Request &, Exchange &)>;

    // Listening without a port lets the system choose a free one.
    explicit LocalHttpServer(Handler handler) : m_handler(std::move(handler))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    QUrl url(const QString &path = QString()) const
    {
        // The path is appended unchanged, so it should start with "/" or be empty.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    quint16 port() const { return m_server.serverPort(); }

    // Every parsed request, in the order its body completed.
    QList<Request> requests;
    // Connections the client closed before the server did.
    int clientDisconnects = 0;

private:
    void accept()
    {
        // Drains every pending connection, since one signal can stand for several.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parented to the server so sockets still open are deleted with it.
            socket->setParent(this);
            // Shared by both lambdas, so the buffer and the Exchange live as long as the socket's
            // connections.
            auto buffer = std::make_shared<QByteArray>();
            auto exchange = std::make_shared<Exchange>(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [=, this] {
                buffer->append(socket->readAll());
                const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                Request request;
                // Splitting on '\n' and trimming drops the '\r'; for example, "GET /a HTTP/1.1"
                // gives method GET and target /a.
                const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                for (qsizetype index = 1; index < lines.size(); ++index) {
                    const qsizetype colon = lines[index].indexOf(':');
                    // A colon at position 0 or no colon at all means the line is skipped.
                    if (colon > 0)
                        request.headers.insert(lines[index].left(colon).trimmed().toLower(),
                                               lines[index].mid(colon + 1).trimmed());
                }
                // With no content-length the body length is 0.
                const qsizetype length = request.headers.value("content-length", "0").toLongLong();
                // For example, a head ending at offset 40 with length 5 needs 49 bytes: 40, plus 4
                // for the blank line, plus 5.
                if (buffer->size() < headEnd + 4 + length)
                    return;
                request.body = buffer->mid(headEnd + 4, length);
                buffer->clear();
                // Stops reading, so later bytes on this connection are never parsed as a second
                // request.
                QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
                requests.append(request);
                m_handler(request, *exchange);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [=, this] {
                if (!exchange->closedByServer())
                    ++clientDisconnects;
                // deleteLater, because the socket is still emitting this signal.
                socket->deleteLater();
            });
        }
    }

    QTcpServer m_server;
    Handler m_handler;
};

} // namespace mossleaf
