/*
 * Turns SIGTERM, SIGINT and SIGHUP into the received signal on the GUI thread through a socket
 * pair. The handler writes the signal number as one byte to one end, and a socket notifier on the
 * other end reads the bytes and emits them. The pair and the handlers are shared by the whole
 * process, and the destructor restores the default actions before closing the pair.
 */
#include "App/TerminationSignals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(signalLog, "com.mossleaf.app.signals")

constexpr std::array handledSignals{SIGTERM, SIGINT, SIGHUP};

// The handler may only write to a descriptor; the notifier reads on the GUI thread.
int signalPipe[2] = {-1, -1};

void forwardSignal(int signalNumber)
{
    // The write may overwrite errno, which the interrupted code may still be reading.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Non-blocking, so a full buffer loses the byte instead of stalling inside the handler.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls interrupted by these signals restart instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        qCCritical(signalLog, "cannot watch termination signals: %s", strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    setHandler(forwardSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // Handlers return to their defaults before the descriptors close, so a late signal never
    // writes to a closed descriptor.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readPending()
{
    unsigned char byte = 0;
    // Drains until the non-blocking read finds nothing left, so two signals arriving together are
    // each emitted.
    while (::read(signalPipe[1], &byte, 1) == 1)
        Q_EMIT received(byte);
}

} // namespace mossleaf
