#pragma once

#include <QObject>
#include <QTimer>

// A form's timer as the run time has it: it ticks while it is enabled and
// its interval is above 0. An interval of 0 never ticks. Like the system
// timers forms were made for, it ticks at most every MinimumInterval ms: a
// shorter interval asks for the fastest rate there is.
class FormTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int MinimumInterval = 10;

    explicit FormTimer(QObject *parent = nullptr, int interval = 0, bool enabled = false);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // A negative interval is an invalid property value (error 380).
    void setInterval(int milliseconds);
    int interval() const { return m_interval; }
    // Whether it will tick (enabled with an interval above 0).
    bool isTicking() const { return m_timer.isActive(); }

signals:
    void timer();

private:
    void apply();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};
