#pragma once

#include "guard/guardstate.h"
#include "platform/core/guardlink.h"

#include <QElapsedTimer>
#include <QObject>

#include <sys/types.h>

class InputGrab;
class LockCover;
class QSocketNotifier;
class QTimer;
class StayOnTop;

// The guard of a password-locked screen saver: it watches the playing
// process over the socket, keeps its cover under the playing screens, and
// when the playing process dies, hangs or ends without the password, it
// covers the screen, takes the input and asks the password until the right
// one is given. It never loads the video libraries.
class GuardProcess : public QObject
{
    Q_OBJECT

public:
    GuardProcess(pid_t player, int socket, guard::GuardState::Timing timing = {}, QObject *parent = nullptr);
    ~GuardProcess() override;

    // A signal from outside: the playing process is asked to end, then the guard ends.
    void endFromOutside();

    guard::Phase phase() const { return m_state.phase(); }

signals:
    void ended(int status);

private:
    void readSocket();
    void tick();
    void apply(guard::Action action);
    void placeCover();
    void takeOver();
    void askPassword();
    void killPlayer();
    void reapPlayer(int waitMs);
    void end();

    pid_t m_player;
    int m_socket;
    int m_playerStatus = 0;
    bool m_reaped = false;
    bool m_asking = false;
    QElapsedTimer m_clock;
    guard::GuardState m_state;
    guardlink::Reader m_reader;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_ticks = nullptr;
    LockCover *m_cover = nullptr;
    InputGrab *m_grab = nullptr;
    StayOnTop *m_onTop = nullptr;
};
