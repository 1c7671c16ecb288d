#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace mossleaf {

// Keeps Mossleaf to one process per user. A lock file in the user's runtime folder decides which
// start is the first; the first listens on a user-only local socket beside it, and every later
// start hands it one line (a mossleaf: link, or nothing to just bring the window forward) and
// ends. A crashed instance's lock and socket are taken over. The socket is outside input: each
// connection may send one line of at most 4 KiB within 2 s; anything else is dropped.
class SingleInstanceServer : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maximumLineLength = 4096;
    static constexpr int lineTimeoutMs = 2000;
    static constexpr int handOverPatienceMs = 5000;

    // What a start ends up as: the first instance holding the lock, or a later start whose
    // message the first instance has taken. Neither when no instance could be reached in time.
    struct Claim
    {
        std::unique_ptr<QLockFile> lock;
        bool handedOver = false;
    };

    // Listens for later starts while holding the first instance's lock. Needs the application
    // object.
    SingleInstanceServer(std::unique_ptr<QLockFile> lock,
                         const QString &directory = defaultDirectory(), QObject *parent = nullptr);
    ~SingleInstanceServer() override;

    // The user's runtime folder (XDG_RUNTIME_DIR).
    static QString defaultDirectory();
    static QString lockPath(const QString &directory);
    static QString socketPath(const QString &directory);

    // Becomes the first instance, or hands the message to the running one. An absent message
    // (an argument that is no link) is handed to nobody. Blocking; runs before the application
    // object exists, so a later start costs next to nothing.
    static Claim claimOrHandOver(const std::optional<QByteArray> &message,
                                 const QString &directory = defaultDirectory(),
                                 int patienceMs = handOverPatienceMs);

    // A line as text: strict UTF-8 without NUL characters, or nothing.
    static std::optional<QString> decodeLine(const QByteArray &line);

    bool isListening() const;

Q_SIGNALS:
    // One well-formed line from a later start; empty when it only asks to be brought forward.
    void messageReceived(const QString &text);

private:
    static bool handOver(const QByteArray &message, const QString &directory);
    void accept();
    void readFrom(QLocalSocket *socket, QByteArray &buffer);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server;
};

} // namespace mossleaf
