/*
 * Carries the line protocol between the playing process and its guard: encode writes one text line
 * per message, Reader reassembles lines from a byte stream, and the sending side keeps the socket
 * and two flags in file-scope state set by attach, so nothing is sent before attach.
 */
#include "platform/core/guardlink.h"

#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace guardlink {

QByteArray encode(const Message &message)
{
    switch (message.kind) {
    case Message::Kind::Heartbeat:
        return QByteArrayLiteral("H\n");
    case Message::Kind::Covered:
        return "C " + QByteArray::number(message.window) + '\n';
    case Message::Kind::MayEnd:
        return QByteArrayLiteral("E\n");
    }
    return {};
}

std::vector<Message> Reader::feed(QByteArrayView bytes)
{
    m_partial.append(bytes);
    std::vector<Message> messages;
    qsizetype newline = 0;
    while ((newline = m_partial.indexOf('\n')) >= 0) {
        // Lines are trimmed, so "H\r\n" still reads, and unknown lines are dropped. feed("H\nC 4")
        // yields a heartbeat and keeps "C 4"; a later feed("2\n") yields Covered with window 42.
        const QByteArray line = m_partial.left(newline).trimmed();
        m_partial.remove(0, newline + 1);
        if (line == "H") {
            messages.push_back({Message::Kind::Heartbeat, 0});
        } else if (line == "E") {
            messages.push_back({Message::Kind::MayEnd, 0});
        } else if (line.startsWith("C ")) {
            bool ok = false;
            const qulonglong window = line.mid(2).toULongLong(&ok);
            if (ok && window <= 0xffffffffULL)
                messages.push_back({Message::Kind::Covered, std::uint32_t(window)});
        }
    }
    // A line that never ends is no message; it must not grow without bound.
    if (m_partial.size() > 256)
        m_partial.clear();
    return messages;
}

namespace {
int g_fd = -1;
bool g_covered = false;
bool g_mayEnd = false;
QTimer *g_heartbeat = nullptr;

void send(const Message &message)
{
    if (g_fd < 0)
        return;
    const QByteArray bytes = encode(message);
    // Never blocks and never raises SIGPIPE: a gone guard changes nothing here.
    ssize_t n = 0;
    do {
        // A full socket buffer makes this fail at once and the message is not retried; only EINTR
        // is looked at.
        n = ::send(g_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
}
} // namespace

void attach(int fd)
{
    g_fd = fd;
    g_covered = false;
    g_mayEnd = false;
    // FD_CLOEXEC keeps the socket out of programs this process later executes.
    if (fd >= 0)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

bool attached()
{
    return g_fd >= 0;
}

void startHeartbeat()
{
    // Only the first call after attach starts a timer; it has no parent and lives until
    // detachForTests.
    if (g_fd < 0 || g_heartbeat)
        return;
    send({Message::Kind::Heartbeat, 0});
    // A timer of this thread's loop: a hung loop stops the heartbeat.
    g_heartbeat = new QTimer;
    g_heartbeat->setInterval(HeartbeatMs);
    QObject::connect(g_heartbeat, &QTimer::timeout, [] { send({Message::Kind::Heartbeat, 0}); });
    g_heartbeat->start();
}

void covered(std::uint32_t window)
{
    g_covered = true;
    send({Message::Kind::Covered, window});
}

void mayEnd()
{
    g_mayEnd = true;
    send({Message::Kind::MayEnd, 0});
}

void finish()
{
    // After covered(), no MayEnd is sent here.
    if (!g_covered && !g_mayEnd)
        mayEnd();
}

void detachForTests()
{
    delete g_heartbeat;
    g_heartbeat = nullptr;
    if (g_fd >= 0)
        ::close(g_fd);
    g_fd = -1;
    g_covered = false;
    g_mayEnd = false;
}

} // namespace guardlink
