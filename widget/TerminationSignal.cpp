/*
 * Turns SIGTERM and SIGINT into an orderly QCoreApplication::quit through a socket pair. The
 * handler writes a byte to one end; a socket notifier on the other end wakes the event loop, which
 * reads the byte and quits. The destructor restores default handling and then closes both ends.
 */
#include "TerminationSignal.h"

#include "WidgetLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace mossleaf {

namespace {

// The handler may only write a byte; the event loop reads it and quits.
int signalSockets[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Writing one byte is all the handler does; the result is ignored because the handler has no
    // way to report it.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

} // namespace

TerminationSignal::TerminationSignal(QObject *parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and both signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        qCWarning(widgetLog) << "no signal socket; SIGTERM ends the program abruptly";
        return;
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        // Takes the pending byte out before asking the loop to quit.
        [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal restart instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    // Default handling comes back before the sockets close, so a later signal does not reach the
    // handler with its descriptors closed.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
}

} // namespace mossleaf
