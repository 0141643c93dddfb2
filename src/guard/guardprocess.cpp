#include "guard/guardprocess.h"

#include "guard/lockcover.h"
#include "platform/inputgrab.h"
#include "platform/passworddialog.h"
#include "platform/stayontop.h"
#include "sound/muteprefs.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// Often enough to see a hang well within a second of its time running out.
constexpr int TickMs = 100;

int statusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return 0;
}
} // namespace

GuardProcess::GuardProcess(pid_t player, int socket, guard::GuardState::Timing timing, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_socket(socket)
    , m_state(0, timing)
{
    m_clock.start();
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GuardProcess::readSocket);
    m_ticks = new QTimer(this);
    m_ticks->setInterval(TickMs);
    connect(m_ticks, &QTimer::timeout, this, &GuardProcess::tick);
    m_ticks->start();
}

GuardProcess::~GuardProcess()
{
    delete m_onTop;
    delete m_grab;
    delete m_cover;
    if (m_socket >= 0)
        ::close(m_socket);
}

void GuardProcess::endFromOutside()
{
    apply(m_state.endRequested());
}

void GuardProcess::readSocket()
{
    char buffer[512];
    const ssize_t n = ::read(m_socket, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // The playing process is gone (its end of the socket closed with it).
        m_notifier->setEnabled(false);
        // Its status matters only for an end it asked for; a lock is taken at once.
        reapPlayer(m_state.phase() == guard::Phase::MayEnd ? 1000 : 0);
        apply(m_state.playerGone(m_playerStatus));
        return;
    }
    for (const guardlink::Message &message : m_reader.feed(QByteArrayView(buffer, n)))
        apply(m_state.message(message, m_clock.elapsed()));
}

void GuardProcess::tick()
{
    apply(m_state.tick(m_clock.elapsed()));
    if (!m_reaped && m_state.phase() == guard::Phase::Locked)
        reapPlayer(0);
}

void GuardProcess::apply(guard::Action action)
{
    using guard::Action;
    switch (action) {
    case Action::None:
        return;
    case Action::PlaceCover:
        placeCover();
        return;
    case Action::TakeOver:
        takeOver();
        return;
    case Action::KillAndTakeOver:
        killPlayer();
        takeOver();
        return;
    case Action::ForwardEnd:
        if (!m_reaped) {
            ::kill(m_player, SIGTERM);
            // A stopped process must run to end in order.
            ::kill(m_player, SIGCONT);
        }
        return;
    case Action::KillAndEnd:
        killPlayer();
        end();
        return;
    case Action::End:
        end();
        return;
    }
}

void GuardProcess::placeCover()
{
    // Under the playing screen: nothing changes on the screen now, and if
    // that screen goes the cover is already there.
    if (!m_cover)
        m_cover = new LockCover;
    // Stacked before it maps, so it never shows over the screen for a moment.
    m_cover->winId();
    stacking::stackBelow(m_cover, m_state.coverBelow());
    m_cover->show();
}

void GuardProcess::takeOver()
{
    if (!m_cover)
        m_cover = new LockCover;
    connect(m_cover, &LockCover::inputArrived, this, &GuardProcess::askPassword, Qt::UniqueConnection);
    m_cover->show();
    m_cover->raise();
    m_cover->activateWindow();
    m_cover->setFocus();
    if (!m_onTop)
        m_onTop = new StayOnTop(this);
    m_onTop->restack();
    // The dead process's grabs go with its connection; ours follow at once.
    if (!m_grab)
        m_grab = new InputGrab(this);
    m_grab->grab(m_cover);
    // The playing process had muted the system for the screen saver and
    // went without putting it back: the guard does, after the cover is up.
    if (m_state.everCovered())
        QTimer::singleShot(0, this, [] { RestoreSystemMutePreference(); });
    QTimer::singleShot(0, this, &GuardProcess::askPassword);
}

void GuardProcess::askPassword()
{
    if (m_asking || m_state.phase() != guard::Phase::Locked)
        return;
    m_asking = true;
    m_cover->showPointer(true);
    const bool accepted = PasswordDialog::verify(m_cover);
    m_asking = false;
    if (m_state.phase() == guard::Phase::Ended)
        return;
    if (accepted) {
        apply(m_state.passwordAccepted());
        return;
    }
    m_cover->showPointer(false);
    m_cover->activateWindow();
    m_cover->setFocus();
}

void GuardProcess::killPlayer()
{
    if (!m_reaped)
        ::kill(m_player, SIGKILL);
}

void GuardProcess::reapPlayer(int waitMs)
{
    if (m_reaped)
        return;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(m_player, &status, WNOHANG);
        if (r == m_player) {
            m_playerStatus = statusOf(status);
            m_reaped = true;
            return;
        }
        if (r < 0 && errno != EINTR) {
            m_reaped = true; // not our child, or already reaped
            return;
        }
        if (waited.elapsed() >= waitMs)
            return;
        QThread::msleep(2);
    }
}

void GuardProcess::end()
{
    m_ticks->stop();
    // Nothing of the program stays behind.
    if (!m_reaped) {
        killPlayer();
        reapPlayer(5000);
    }
    if (m_grab)
        m_grab->release();
    if (m_cover)
        m_cover->hide();
    emit ended(m_state.exitStatus());
}
