#include "App/SingleInstanceServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "com.mossleaf.app.instance")

constexpr int retryPauseMs = 50;
constexpr int connectTimeoutMs = 500;
constexpr int writeTimeoutMs = 1000;
// The first instance closes the connection once it has taken the line.
constexpr int answerTimeoutMs = SingleInstanceServer::lineTimeoutMs + 1000;

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

SingleInstanceServer::SingleInstanceServer(std::unique_ptr<QLockFile> lock,
                                           const QString &directory, QObject *parent)
    : QObject(parent), m_lock(std::move(lock)), m_server(new QLocalServer(this))
{
    const QString path = socketPath(directory);
    // Holding the lock means any socket file left there belongs to a crashed instance.
    QLocalServer::removeServer(path);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        qCWarning(instanceLog, "cannot listen on %s: %s", qUtf8Printable(path),
                  qUtf8Printable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::accept);
}

SingleInstanceServer::~SingleInstanceServer()
{
    m_server->close();
}

QString SingleInstanceServer::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstanceServer::lockPath(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("mossleaf.lock"));
}

QString SingleInstanceServer::socketPath(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("mossleaf.socket"));
}

SingleInstanceServer::Claim
SingleInstanceServer::claimOrHandOver(const std::optional<QByteArray> &message,
                                      const QString &directory, int patienceMs)
{
    auto lock = std::make_unique<QLockFile>(lockPath(directory));
    // Only a dead owner makes the lock stale: a live first instance may run for weeks.
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(patienceMs);
    // A first instance that holds the lock may not listen yet; one that crashed leaves a lock
    // that tryLock takes over. Either way, trying again settles it.
    while (true) {
        if (lock->tryLock(0))
            return {std::move(lock), false};
        if (!message || handOver(*message, directory))
            return {nullptr, true};
        if (deadline.hasExpired())
            return {};
        QThread::msleep(retryPauseMs);
    }
}

bool SingleInstanceServer::handOver(const QByteArray &message, const QString &directory)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(directory));
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(message + '\n');
    if (!socket.waitForBytesWritten(writeTimeoutMs))
        return false;
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(answerTimeoutMs);
    return true;
}

std::optional<QString> SingleInstanceServer::decodeLine(const QByteArray &line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(line);
    if (decoder.hasError() || text.contains(QChar(0)))
        return std::nullopt;
    return text;
}

bool SingleInstanceServer::isListening() const
{
    return m_server->isListening();
}

void SingleInstanceServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        // A silent or slow peer is cut off, so it never holds a connection open for long.
        QTimer::singleShot(lineTimeoutMs, socket, [socket] { drop(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket,
                [this, socket, buffer] { readFrom(socket, *buffer); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket, *buffer);
    }
}

void SingleInstanceServer::readFrom(QLocalSocket *socket, QByteArray &buffer)
{
    // Reads no more than one line can hold, so a flood never grows the buffer.
    buffer += socket->read(maximumLineLength + 1 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > maximumLineLength)
            drop(socket);
        return;
    }
    const std::optional<QString> text = decodeLine(buffer.left(end));
    socket->disconnectFromServer();
    if (text)
        Q_EMIT messageReceived(*text);
}

} // namespace mossleaf
