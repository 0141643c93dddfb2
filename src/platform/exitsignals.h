#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// The signals with which a host, a screen locker, a logout or a terminal
// ends the program (SIGTERM, SIGINT, SIGHUP), turned into a Qt signal on the
// thread that made this object, so that the program ends through its own
// unload code. The handler only writes the signal's number into a pipe.
// One object at a time; a signal that was ignored when it was made (as
// under nohup) stays ignored. The old handlers come back when it goes.
class ExitSignals : public QObject
{
    Q_OBJECT

public:
    static constexpr std::array<int, 3> Watched{SIGTERM, SIGINT, SIGHUP};

    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

    // Whether the signals are watched (false when the pipe could not be made).
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
    std::array<struct sigaction, Watched.size()> m_previous{};
    std::array<bool, Watched.size()> m_installed{};
};
