#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

// The line between a password-locked screen saver's playing process and
// its guard, a small process without the video libraries that keeps the
// screen covered and asks the password when the playing process dies or
// hangs. The playing process writes short lines on a socket:
//   "H"      heartbeat, every HeartbeatMs while its event loop runs
//   "C <id>" the screen is covered and input grabbed; <id> is the X11
//            window under which the guard keeps its own cover
//   "E"      the lock may open: the password was right, the program was
//            ended from outside, or nothing was ever covered
// Anything else is ignored. An end of the socket without "E" is a crash.
namespace guardlink {

inline constexpr int HeartbeatMs = 250;

struct Message
{
    enum class Kind { Heartbeat, Covered, MayEnd };
    Kind kind = Kind::Heartbeat;
    std::uint32_t window = 0; // with Covered
};

QByteArray encode(const Message &message);

// Collects bytes as they come and gives whole messages.
class Reader
{
public:
    std::vector<Message> feed(QByteArrayView bytes);

private:
    QByteArray m_partial;
};

// The playing process's end of the line. Nothing happens until attach().

// Takes over the socket (made close-on-exec); before the event loop runs.
void attach(int fd);
bool attached();
// Starts the heartbeat; needs a running Qt event loop in this thread.
void startHeartbeat();
// The screen is covered under `window`.
void covered(std::uint32_t window);
// The lock may open.
void mayEnd();
// At a normal end of the program: the lock may open when nothing was ever covered.
void finish();
// Forgets the socket (tests).
void detachForTests();

} // namespace guardlink
