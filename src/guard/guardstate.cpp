/*
 * Keeps the guard's phase and does no I/O itself. Each event (a message from the playing process,
 * its exit, a tick, an outside end request or an accepted password) moves the phase and returns
 * one Action for the caller to carry out. m_lastWord holds the time of the last message, and tick
 * measures the silence since then against the start-up or hang limit for the phase. Locked and
 * Ended ignore further messages, and only end() sets Ended and the exit status.
 */
#include "guard/guardstate.h"

namespace guard {

GuardState::GuardState(qint64 nowMs)
    : GuardState(nowMs, Timing{})
{
}

GuardState::GuardState(qint64 nowMs, Timing timing)
    : m_timing(timing)
    , m_lastWord(nowMs)
{
}

Action GuardState::message(const guardlink::Message &message, qint64 nowMs)
{
    using Kind = guardlink::Message::Kind;
    switch (m_phase) {
    case Phase::Starting:
    case Phase::Playing:
    case Phase::Covered:
        break;
    case Phase::MayEnd:
    case Phase::Ending:
        // Once an end is asked for, messages only keep the hang timer alive; they no longer change
        // the phase.
        m_lastWord = nowMs;
        return Action::None;
    case Phase::Locked:
    case Phase::Ended:
        // A process killed for hanging may still have words in the socket.
        return Action::None;
    }
    m_lastWord = nowMs;
    if (m_phase == Phase::Starting)
        m_phase = Phase::Playing;
    switch (message.kind) {
    case Kind::Heartbeat:
        return Action::None;
    case Kind::Covered:
        m_phase = Phase::Covered;
        m_everCovered = true;
        m_coverBelow = message.window;
        return Action::PlaceCover;
    case Kind::MayEnd:
        m_phase = Phase::MayEnd;
        return Action::None;
    }
    return Action::None;
}

Action GuardState::playerGone(int status)
{
    switch (m_phase) {
    case Phase::MayEnd:
        // Only an end the process announced itself passes on its exit status; an end asked for
        // from outside reports 0.
        return end(status);
    case Phase::Ending:
        return end(0);
    case Phase::Starting:
    case Phase::Playing:
    case Phase::Covered:
        // A crash, a kill or an end without the password: the lock holds.
        m_phase = Phase::Locked;
        return Action::TakeOver;
    case Phase::Locked:
    case Phase::Ended:
        return Action::None;
    }
    return Action::None;
}

Action GuardState::tick(qint64 nowMs)
{
    // Example: a last word at 1000 ms and a tick at 4500 ms give 3500 ms of silence, which locks a
    // Playing phase when startUpMs is below 3500.
    const qint64 silent = nowMs - m_lastWord;
    switch (m_phase) {
    case Phase::Starting:
    case Phase::Playing:
        if (silent <= m_timing.startUpMs)
            return Action::None;
        m_phase = Phase::Locked;
        return Action::KillAndTakeOver;
    case Phase::Covered:
        if (silent <= m_timing.hangMs)
            return Action::None;
        m_phase = Phase::Locked;
        return Action::KillAndTakeOver;
    case Phase::MayEnd:
    case Phase::Ending:
        if (silent <= m_timing.hangMs)
            return Action::None;
        m_phase = Phase::Ended;
        return Action::KillAndEnd;
    case Phase::Locked:
    case Phase::Ended:
        return Action::None;
    }
    return Action::None;
}

Action GuardState::endRequested()
{
    switch (m_phase) {
    case Phase::Starting:
    case Phase::Playing:
    case Phase::Covered:
        m_phase = Phase::Ending;
        return Action::ForwardEnd;
    case Phase::MayEnd:
        // It is ending already.
        m_phase = Phase::Ending;
        return Action::None;
    case Phase::Ending:
        return Action::None;
    case Phase::Locked:
        return end(0);
    case Phase::Ended:
        return Action::None;
    }
    return Action::None;
}

Action GuardState::passwordAccepted()
{
    if (m_phase != Phase::Locked)
        return Action::None;
    return end(0);
}

Action GuardState::end(int status)
{
    m_phase = Phase::Ended;
    m_exitStatus = status;
    return Action::End;
}

} // namespace guard
