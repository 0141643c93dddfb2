#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// What the sound tests share: a PulseAudio server of their own with a null
// sink (so that parallel test programs never change each other's volume),
// pactl to see what the mixer did, and runs of the test program itself as a
// child in another sound environment (no server at all, a remapped mixer).
namespace soundtest {

// pactl against the server an environment reaches.
class Pactl
{
public:
    explicit Pactl(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // Its output; nothing when it failed.
    std::optional<QString> run(const QStringList &arguments) const;
    // The default sink's volume (first channel, raw; -1 when unknown) and mute.
    int sinkVolume() const;
    bool sinkMuted() const;
    bool setSinkVolume(int raw) const;
    bool setSinkMuted(bool muted) const;
    // How many clients and recording streams a process holds on the server.
    int clientsOf(qint64 pid) const;
    int recordingsOf(qint64 pid) const;

private:
    QProcessEnvironment m_environment;
};

// A private PulseAudio server with a null sink as its default output.
class PrivatePulse
{
public:
    PrivatePulse();
    ~PrivatePulse();

    // Starts it and waits until it answers; `why` says what went wrong.
    bool start(QString *why);
    // The same, open to every local user (no cookie; a socket anyone may
    // use, at serverAddress()), for a program the test runs as another user.
    bool startForAnyUser(QString *why);
    // The address a client of any user reaches it at (PULSE_SERVER).
    QString serverAddress() const;
    void stop();
    bool running() const;

    QString runtimeDir() const;
    // The environment that reaches this server.
    QProcessEnvironment environment() const;

    // Freezes and thaws the server, as a sound server that hangs.
    bool suspend();
    bool resume();

    Pactl pactl() const { return Pactl(environment()); }

    // Plays a loud tone into the default sink for `seconds`, in the background.
    bool playTone(double seconds);
    void stopTone();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QProcess> m_server;
    bool m_anyUser = false;
    std::unique_ptr<QProcess> m_tone;
};

// Points this process's sound at `server` (ALSA's "default" reaches it).
// Call before anything opens a mixer.
void useForThisProcess(const PrivatePulse &server);

// Starts the private server for a test program, or says why the tests
// cannot run: a failure when the test script promised a server
// (QUORLIX_TEST_PULSE=1), a skip otherwise.
#define QUORLIX_START_PULSE(server)                                                                    \
    do {                                                                                               \
        QString why_;                                                                                  \
        if (!(server).start(&why_)) {                                                                  \
            if (qgetenv("QUORLIX_TEST_PULSE") == "1")                                                  \
                QFAIL(qPrintable(QStringLiteral("the PulseAudio test server did not start: ") + why_)); \
            QSKIP(qPrintable(QStringLiteral("no PulseAudio server could be started for the sound "      \
                                            "tests (%1); run them through test.sh").arg(why_)));       \
        }                                                                                              \
    } while (false)

// A run of this very test program as a child, with QUORLIX_SOUND_SCENARIO set.
struct ChildRun
{
    int exitCode = -1;
    bool finished = false;
    QString output;

    // It ran to the end, every test passed, and none was skipped.
    bool passed() const { return finished && exitCode == 0 && !output.contains(QStringLiteral("SKIP")); }
};

// The scenario this process was started for; empty in the parent.
QString scenario();

// Runs this program again for `scenario` in `environment`; the child runs the
// test class its main() picks for the scenario.
ChildRun runScenario(const QString &scenario, QProcessEnvironment environment, int timeoutMs = 60000);

// An environment without any sound server: XDG_RUNTIME_DIR is `emptyDir`.
QProcessEnvironment withoutSoundServer(const QString &emptyDir, const QString &configDir);

// Writes an ALSA user configuration under `configDir` that shows the default
// device's "Master Playback Volume" as "PCM Playback Volume": the element
// "Master" then has a switch but no volume, "PCM" a volume but no switch.
bool writeRemappedMixerConfig(const QString &configDir);

} // namespace soundtest
