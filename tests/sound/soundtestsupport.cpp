/*
 * Runs a private PulseAudio server with a null sink in a fresh temporary runtime folder, queries
 * and drives it through the pactl command, and reruns the test program itself as a child with a
 * chosen scenario and environment. PrivatePulse owns the temporary folder, the server process and
 * an optional pacat tone process. Its environment() feeds every Pactl and child it hands out, so
 * start() must succeed before pactl(), playTone() or useForThisProcess() reach that server. stop()
 * ends the tone first, then thaws and kills the server, and the destructor calls it. Every process
 * spawned here is set to be killed when the test program dies.
 */
#include "soundtestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <cmath>
#include <sys/prctl.h>

namespace soundtest {

namespace {

// Name of the variable that tells a child run which scenario to run. It is removed from every
// inherited environment, so a child only has one when runScenario sets it.
const QString ScenarioVariable = QStringLiteral("QUORLIX_SOUND_SCENARIO");

// A server or player left behind by a test program that died is killed with it.
void dieWithParent(QProcess &process)
{
    // The modifier runs in the child after fork and before exec, so PR_SET_PDEATHSIG applies to
    // the spawned program: it gets SIGKILL when its parent goes away.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Starts from the current environment and drops the variables that would point a child at another
// sound server or runtime path, plus any scenario name, so that the caller decides all of these.
QProcessEnvironment cleanSoundEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.remove(QStringLiteral("PULSE_RUNTIME_PATH"));
    env.remove(ScenarioVariable);
    return env;
}

} // namespace

// Every pactl call made by this object runs with this environment, which decides the server it
// talks to.
Pactl::Pactl(QProcessEnvironment environment)
    : m_environment(std::move(environment))
{
}

// Runs pactl once and blocks until it ends. A run that takes over 10 seconds is killed and reaped,
// then gives nothing. A crash or a nonzero exit also gives nothing, so callers cannot tell a
// failed command from a hung one. Only standard output is returned.
std::optional<QString> Pactl::run(const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the first "colon, digits, slash" in the output, which is the raw value of the first
// channel: 30000 in the sample line. A failed run reads as an empty string, finds no match and
// gives -1.
int Pactl::sinkVolume() const
{
    // "Volume: front-left: 30000 /  46% / -20.36 dB,   front-right: ..."
    static const QRegularExpression firstChannel(QStringLiteral(":\\s*(\\d+)\\s*/"));
    const auto match = firstChannel.match(run({QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")}).value_or(QString()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// True when "yes" appears anywhere in the output. A failed run gives an empty string and so false,
// the same answer as unmuted.
bool Pactl::sinkMuted() const
{
    return run({QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@")}).value_or(QString()).contains(QStringLiteral("yes"));
}

// Passes the raw integer unchanged, so 65536 is full volume. Success only means pactl exited with
// 0.
bool Pactl::setSinkVolume(int raw) const
{
    return run({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QString::number(raw)}).has_value();
}

// Sends an explicit 1 or 0 rather than a toggle, so repeating a call leaves the same state.
bool Pactl::setSinkMuted(bool muted) const
{
    return run({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"),
                   muted ? QStringLiteral("1") : QStringLiteral("0")})
                .has_value();
}

// Counts the quoted process-id property across the whole client listing, which the tests use as
// the number of connections that process holds. A failed run counts zero.
int Pactl::clientsOf(qint64 pid) const
{
    return int(run({QStringLiteral("list"), QStringLiteral("clients")})
                   .value_or(QString())
                   .count(QStringLiteral("application.process.id = \"%1\"").arg(pid)));
}

// The same count over recording streams (source outputs), such as one that feeds an input level
// meter.
int Pactl::recordingsOf(qint64 pid) const
{
    return int(run({QStringLiteral("list"), QStringLiteral("source-outputs")})
                   .value_or(QString())
                   .count(QStringLiteral("application.process.id = \"%1\"").arg(pid)));
}

PrivatePulse::PrivatePulse() = default;

// Stopping kills the tone and the server. The temporary folder goes afterwards, when m_runtime is
// destroyed, unless a failed start() turned its auto-removal off.
PrivatePulse::~PrivatePulse()
{
    stop();
}

// The flag is set before start() because start() and environment() read it to pick the socket
// options. It is never cleared, so later starts are open too. The runtime folder then gets search
// permission for all but no read permission, so other users reach the socket by its known path
// without listing the folder. The socket itself becomes readable and writable by all.
bool PrivatePulse::startForAnyUser(QString *why)
{
    m_anyUser = true;
    if (!start(why))
        return false;
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(m_runtime->path(), all);
    QFile::setPermissions(m_runtime->path() + QStringLiteral("/native"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return true;
}

// Only meaningful after start(). Before it, runtimeDir() is empty and the address becomes
// "unix:/native".
QString PrivatePulse::serverAddress() const
{
    return QStringLiteral("unix:") + runtimeDir() + QStringLiteral("/native");
}

// Starts over from scratch each time. The server's runtime files go into a new folder that only
// the owner may enter.
bool PrivatePulse::start(QString *why)
{
    // Stops any previous server and tone. The old folder is removed when m_runtime is replaced on
    // the next line.
    stop();
    m_runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorlix-sound-XXXXXX"));
    if (!m_runtime->isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    QFile::setPermissions(m_runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_server = std::make_unique<QProcess>();
    // XDG_RUNTIME_DIR points at the new folder, so the server puts its socket and runtime files
    // there rather than in the user's own runtime folder.
    m_server->setProcessEnvironment(environment());
    // Server errors go to the test's own error stream, and its standard output is discarded.
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->setStandardOutputFile(QProcess::nullDevice());
    dieWithParent(*m_server);
    // -n skips the default configuration script, so only the two modules loaded here exist: a null
    // sink named nullsink, the only and thus default output, and the native protocol. In any-user
    // mode the socket gets an explicit path and anonymous access. Otherwise it sits at the default
    // place under XDG_RUNTIME_DIR. The server stays in the foreground, never exits when idle,
    // refuses requests to exit, and logs to pulse.log in the runtime folder.
    m_server->start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--disallow-exit"),
                     QStringLiteral("--load=module-null-sink sink_name=nullsink"),
                     m_anyUser ? QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=")
                                     + m_runtime->path() + QStringLiteral("/native")
                               : QStringLiteral("--load=module-native-protocol-unix"),
                     QStringLiteral("--log-target=file:") + m_runtime->path() + QStringLiteral("/pulse.log")});
    // When the spawn itself fails, the process is dropped but the folder stays until the next
    // start or destruction.
    if (!m_server->waitForStarted(10000)) {
        *why = QStringLiteral("pulseaudio did not start: ") + m_server->errorString();
        m_server.reset();
        return false;
    }
    // Polls "pactl info" every 50 ms, at most 200 times (about 10 seconds plus pactl's own run
    // time), until the server answers. A server that has exited ends the wait early.
    for (int i = 0; i < 200; ++i) {
        if (pactl().run({QStringLiteral("info")}))
            return true;
        if (m_server->state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    *why = QStringLiteral("pulseaudio does not answer (see %1/pulse.log)").arg(m_runtime->path());
    // Keeps the folder so that the log named in the message outlives the failed start. stop() then
    // kills the server.
    m_runtime->setAutoRemove(false);
    stop();
    return false;
}

// A server left frozen by suspend() is thawed before it is killed and reaped. The temporary folder
// stays until the next start() or the object's destruction.
void PrivatePulse::stop()
{
    stopTone();
    if (m_server) {
        resume();
        m_server->kill();
        m_server->waitForFinished(10000);
        m_server.reset();
    }
}

// False before start and after stop, and also once the server process has exited on its own.
bool PrivatePulse::running() const
{
    return m_server && m_server->state() == QProcess::Running;
}

QString PrivatePulse::runtimeDir() const
{
    return m_runtime ? m_runtime->path() : QString();
}

// Builds on the cleaned environment. Any-user mode also sets PULSE_SERVER, since its explicit
// socket is not at the default place under the runtime folder.
QProcessEnvironment PrivatePulse::environment() const
{
    QProcessEnvironment env = cleanSoundEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    if (m_anyUser)
        env.insert(QStringLiteral("PULSE_SERVER"), serverAddress());
    return env;
}

// SIGSTOP freezes the server without closing its socket, so clients can still send but get no
// answers until resume() sends SIGCONT. A stopped process still counts as running here. Both calls
// report false when there is no running server or the signal fails.
bool PrivatePulse::suspend()
{
    return running() && ::kill(pid_t(m_server->processId()), SIGSTOP) == 0;
}

bool PrivatePulse::resume()
{
    return running() && ::kill(pid_t(m_server->processId()), SIGCONT) == 0;
}

// Builds the whole clip in memory before starting pacat, as 8000 mono 16-bit samples per second.
// For example, 20 seconds is 160000 samples, or 320000 bytes.
bool PrivatePulse::playTone(double seconds)
{
    stopTone();
    // A 200 Hz square wave at 20000 of 32767: loud and easy to meter.
    const int rate = 8000;
    QByteArray samples;
    // lround rounds halves away from zero, so 0.5 s gives exactly 4000 samples.
    const int count = int(std::lround(seconds * rate));
    samples.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        // The sign flips every 20 samples, so one period is 40 samples: 8000 / 40 = 200 Hz.
        const qint16 value = (i / 20) % 2 ? 20000 : -20000;
        // Low byte first, matching the s16le format given to pacat.
        samples.append(char(value & 0xff));
        samples.append(char((value >> 8) & 0xff));
    }
    m_tone = std::make_unique<QProcess>();
    m_tone->setProcessEnvironment(environment());
    dieWithParent(*m_tone);
    m_tone->start(QStringLiteral("pacat"),
                  {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                   QStringLiteral("--rate=8000"), QStringLiteral("--channels=1")});
    // A pacat that fails to start stays in m_tone until stopTone() or the next playTone() clears
    // it.
    if (!m_tone->waitForStarted(10000))
        return false;
    // All samples go in one write, and closing the write channel marks the end of the input. pacat
    // plays to the end of the data while this call returns at once.
    m_tone->write(samples);
    m_tone->closeWriteChannel();
    return true;
}

// Kills pacat at once, cutting off any remaining audio, and waits for it so that no tone process
// outlives the call.
void PrivatePulse::stopTone()
{
    if (m_tone) {
        m_tone->kill();
        m_tone->waitForFinished(10000);
        m_tone.reset();
    }
}

// Changes only this process's environment, so it affects only sound libraries that read it
// afterwards. PULSE_SERVER is removed, not set, so this reaches a server started with start(),
// whose socket sits at the default place under the new XDG_RUNTIME_DIR.
void useForThisProcess(const PrivatePulse &server)
{
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_RUNTIME_PATH");
    qputenv("XDG_RUNTIME_DIR", server.runtimeDir().toLocal8Bit());
}

// Reads the same variable that runScenario sets, so it is empty in a process not started that way.
QString scenario()
{
    return qEnvironmentVariable("QUORLIX_SOUND_SCENARIO");
}

// Starts this same executable with no arguments and adds the scenario name to the caller's
// environment, merging output and errors into one stream. A spawn failure returns finished false
// and the error text. Otherwise it waits up to timeoutMs and kills a child that overran. A crash
// or a kill is recorded as exit code -1. All output is read only after the child ends.
ChildRun runScenario(const QString &name, QProcessEnvironment environment, int timeoutMs)
{
    ChildRun run;
    QProcess child;
    environment.insert(ScenarioVariable, name);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    dieWithParent(child);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted(10000)) {
        run.output = child.errorString();
        return run;
    }
    run.finished = child.waitForFinished(timeoutMs);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromUtf8(child.readAll());
    return run;
}

// The runtime folder has no server socket, so no sound server is found through it. Configuration
// comes from the given folder.
QProcessEnvironment withoutSoundServer(const QString &emptyDir, const QString &configDir)
{
    QProcessEnvironment env = cleanSoundEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), emptyDir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    return env;
}

// Writes two files into configDir/alsa. remap.conf redefines the default control device as a remap
// over the PulseAudio plugin that renames its master volume element to PCM. asoundrc holds only a
// hook that loads remap.conf and ignores errors from it. Returns false when the folder cannot be
// made or either file cannot be opened.
bool writeRemappedMixerConfig(const QString &configDir)
{
    // A user file cannot replace the default device once the sound server's
    // hook has chosen it; a hook of its own, run after that one, can.
    const QString alsaDir = configDir + QStringLiteral("/alsa");
    if (!QDir().mkpath(alsaDir))
        return false;
    const QString remap = alsaDir + QStringLiteral("/remap.conf");
    QFile remapFile(remap);
    QFile userFile(alsaDir + QStringLiteral("/asoundrc"));
    if (!remapFile.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !userFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    remapFile.write("ctl.!default {\n"
                    "    type remap\n"
                    "    child { type pulse }\n"
                    "    remap { \"name='Master Playback Volume'\" \"name='PCM Playback Volume'\" }\n"
                    "}\n");
    userFile.write(QStringLiteral("@hooks [ { func load files [ \"%1\" ] errors false } ]\n").arg(remap).toUtf8());
    return true;
}

} // namespace soundtest
