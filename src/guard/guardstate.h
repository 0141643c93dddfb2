#pragma once

#include "platform/core/guardlink.h"

#include <QtGlobal>

#include <cstdint>

namespace guard {

// Where the lock stands, seen from the guard.
enum class Phase {
    Starting, // no word from the playing process yet
    Playing,  // it runs and sends its heartbeat; nothing covered yet
    Covered,  // it covers the screen and holds the input
    MayEnd,   // it said the lock may open and is ending
    Ending,   // ended from outside: waiting for the playing process to go
    Locked,   // it is gone or was killed: the guard holds the lock
    Ended,
};

// What the guard does after an event.
enum class Action {
    None,
    PlaceCover,       // map the cover just under coverBelow()
    TakeOver,         // cover, grab, ask the password
    KillAndTakeOver,  // the playing process hangs: kill it, then take over
    ForwardEnd,       // ask the playing process to end (it unloads)
    KillAndEnd,       // it hangs while ending: kill it and end
    End,              // end the guard, with exitStatus()
};

// The guard's decisions, without windows or processes: the events in, the
// action out. Times are milliseconds from any fixed start.
class GuardState
{
public:
    struct Timing
    {
        // Silence before the screen is covered (start-up may read a long
        // playlist); nothing is locked yet, so only a real hang ends it.
        int startUpMs = 30000;
        // Silence while the screen is locked: hung.
        int hangMs = 3000;
    };

    explicit GuardState(qint64 nowMs);
    GuardState(qint64 nowMs, Timing timing);

    Action message(const guardlink::Message &message, qint64 nowMs);
    // The playing process's end of the line closed; `status` is its exit
    // status when known (0 otherwise).
    Action playerGone(int status);
    Action tick(qint64 nowMs);
    // SIGTERM, SIGINT or SIGHUP to the guard.
    Action endRequested();
    Action passwordAccepted();

    Phase phase() const { return m_phase; }
    std::uint32_t coverBelow() const { return m_coverBelow; }
    // Whether the playing process ever covered the screen (and so had
    // changed what its unload puts back).
    bool everCovered() const { return m_everCovered; }
    int exitStatus() const { return m_exitStatus; }

private:
    Action end(int status);

    Timing m_timing;
    Phase m_phase = Phase::Starting;
    qint64 m_lastWord = 0;
    std::uint32_t m_coverBelow = 0;
    bool m_everCovered = false;
    int m_exitStatus = 0;
};

} // namespace guard
