#pragma once

#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <chrono>
#include <optional>

namespace mossleaf {

// The browser sign-in's redirect target: a one-shot HTTP listener on 127.0.0.1 that takes the
// first GET of its path, answers it with a short page and hands back the address called.
class LoopbackRedirectListener
{
public:
    // Listens for the given http://127.0.0.1 address, on its port or, without one, on a free
    // port. isListening() is false for any other address or when the port is taken.
    explicit LoopbackRedirectListener(const QUrl &redirectURI);

    bool isListening() const { return m_server.isListening(); }
    // The redirect address with the port actually listened on.
    const QUrl &redirectURI() const { return m_redirectURI; }
    // Waits on the calling thread; nullopt when nothing called within the time.
    std::optional<QUrl> waitForCallback(std::chrono::milliseconds timeout);

private:
    QTcpServer m_server;
    QUrl m_redirectURI;
};

} // namespace mossleaf
