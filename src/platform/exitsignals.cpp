/*
 * Turns termination signals into a Qt signal by way of a pipe. The handler writes the signal
 * number as one byte to the pipe's non-blocking write end; a QSocketNotifier on the read end wakes
 * the event loop, and readPending reads every byte and emits received once per byte. Only the
 * first instance creates the pipe and installs handlers, and its destructor restores the earlier
 * handlers and closes the pipe.
 */
#include "platform/exitsignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

// Runs in whatever thread the signal hits: only async-signal-safe calls.
void onExitSignal(int signalNumber)
{
    const int savedErrno = errno;
    // Signal numbers fit in one byte.
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to end; losing this one is harmless.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

ExitSignals::ExitSignals(QObject *parent)
    : QObject(parent)
{
    // Later instances get no notifier, install nothing and never emit received.
    if (g_pipe[0] >= 0) // another object watches already
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    // The watched signals are blocked while the handler runs, so that one handler call does not
    // interrupt another.
    for (int s : Watched)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Watched.size(); ++i) {
        struct sigaction previous = {};
        // A signal that was being ignored stays ignored.
        if (::sigaction(Watched[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        m_installed[i] = ::sigaction(Watched[i], &action, &m_previous[i]) == 0;
    }
}

ExitSignals::~ExitSignals()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < Watched.size(); ++i) {
        if (m_installed[i])
            ::sigaction(Watched[i], &m_previous[i], nullptr);
    }
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void ExitSignals::readPending()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so once the pipe is empty read returns -1 and the loop ends.
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit received(int(byte));
}
