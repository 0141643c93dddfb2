/*
 * Keeps the enabled flag and interval itself and leaves the QTimer to apply, which every change
 * passes through, so the timer runs only when both settings allow.
 */
#include "platform/formtimer.h"

#include "platform/core/runtimeerror.h"

#include <algorithm>

FormTimer::FormTimer(QObject *parent, int interval, bool enabled)
    : QObject(parent)
    , m_interval(interval)
    , m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::timer);
    apply();
}

void FormTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    apply();
}

void FormTimer::setInterval(int milliseconds)
{
    if (milliseconds < 0)
        throw rt::RuntimeError(rt::ErrInvalidPropertyValue);
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    apply();
}

void FormTimer::apply()
{
    // Example: an interval of 3 runs the timer every 10 ms while interval() still reads 3; an
    // interval of 0 or a disabled timer stops it.
    if (m_enabled && m_interval > 0)
        m_timer.start(std::max(m_interval, MinimumInterval)); // (re)starts the interval, as a changed timer does
    else
        m_timer.stop();
}
