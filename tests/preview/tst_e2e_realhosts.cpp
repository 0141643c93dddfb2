/*
 * Runs the program under real screen lockers on a virtual X screen and checks that a solid green
 * clip appears at the expected size, that ending the locker ends the program, and that the program
 * stores where its window last stood. HostUser builds a separate home with settings, XDG folders
 * and an environment, and starts and later ends every process it launches, switching to "nobody"
 * through setpriv when the test runs as root. Settings and the xscreensaver file must be written
 * before handOver, and the sound server and daemon started after it. Processes are found through
 * /proc by executable and settings folder, and pictures are located by the bounding box of green
 * pixels in screenshots.
 */
#include "e2eharness.h"
#include "support/clips.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <csignal>
#include <optional>

#include <unistd.h>

using namespace e2e;

namespace {
// The colour of the only clip made here, which boxOf searches for.
const QRgb Green = qRgb(0, 255, 0);
// The ini group for every key, so setSetting writes "Section/key" and setting reads it back.
const QString Section = QStringLiteral("Quorlix_7Day_KLMW10150");

// The bounding box of the pixels near `colour`.
QRect boxOf(const QImage &shot, QRgb colour)
{
    // The box starts inverted so that the first matching pixel sets all four edges; if right is
    // still -1 afterwards, nothing matched.
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        // Each scan line is read as QRgb words, which assumes a 32-bit screenshot format.
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (near(line[x], colour, 40)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // QRect with two points takes inclusive corners, so matches from x 10 to 521 give a width of
    // 512. A null QRect means no green was found.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Polls a screenshot every 100 ms until the green box is within 2 pixels of `size` on each side,
// so 513x383 passes for 512x384. On timeout it returns a null QRect, which callers test with
// isValid.
QRect waitForBox(const XServer &server, QSize size, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QRect box = boxOf(server.screenshot(), Green);
        if (std::abs(box.width() - size.width()) <= 2 && std::abs(box.height() - size.height()) <= 2)
            return box;
        QThread::msleep(100);
    }
    return {};
}

// A home of its own for the host and the program, owned by the user they
// run as. XScreenSaver runs no display mode as root, so a test run as root
// runs the host as "nobody".
class HostUser
{
public:
    HostUser()
    {
        // An empty m_user means processes run as the test's own user; start and handOver both test
        // for this.
        m_user = ::getuid() == 0 ? QStringLiteral("nobody") : QString();
        // Others may read and enter the home but not write into it.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QDir().mkpath(configHome() + QStringLiteral("/quorlix"));
        QDir().mkpath(dataHome());
        QDir().mkpath(runtimeDir());
        // The runtime folder is owner-only, as XDG runtime folders are expected to be.
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~HostUser()
    {
        // Each process that is still running gets terminate, kill after 3 s, then a last wait.
        // Members are destroyed in reverse order, so the processes go before m_dir removes the
        // home.
        for (auto &p : m_processes) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(1000);
            }
        }
    }

    QString home() const { return m_dir.path(); }
    QString configHome() const { return home() + QStringLiteral("/config"); }
    QString dataHome() const { return home() + QStringLiteral("/data"); }
    QString runtimeDir() const { return home() + QStringLiteral("/runtime"); }

    // A copy of the program inside the home, so that the user can run it
    // wherever the build tree lies (a folder of root's is closed to others).
    QString installProgram()
    {
        const QString bin = home() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        const QString copy = bin + QStringLiteral("/quorlix-videoscr");
        // The copy is made once; later calls return the same path.
        if (!QFile::exists(copy))
            QFile::copy(programPath(), copy);
        return copy;
    }

    // Hands the home to the user; call after writing into it.
    void handOver()
    {
        // Files written after this, as root, belong to root again, so all writing should come
        // first.
        if (!m_user.isEmpty())
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), m_user, home()});
    }

    void setSetting(const QString &key, const QString &value)
    {
        // QSettings writes on destruction, so the file holds the value as soon as this returns.
        QSettings s(configHome() + QStringLiteral("/quorlix/quorlix.ini"), QSettings::IniFormat);
        s.setValue(Section + u'/' + key, value);
    }
    QString setting(const QString &key) const
    {
        QSettings s(configHome() + QStringLiteral("/quorlix/quorlix.ini"), QSettings::IniFormat);
        // A new QSettings on each call sees values the program wrote after the test started; a
        // missing key gives an empty string.
        return s.value(Section + u'/' + key).toString();
    }

    QProcessEnvironment environment(const QString &display) const
    {
        // Configuration, data and runtime paths point into this home, and the two removed
        // variables are not passed on from the test's own environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.remove(QStringLiteral("XSCREENSAVER_WINDOW"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // Starts `program` as the user; it runs until the test ends it.
    QProcess *start(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
    {
        // The QProcess is kept in m_processes so that the destructor can end it; the returned
        // pointer lives as long as the HostUser. If it fails to start, nullptr is returned and the
        // object is freed.
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // setpriv sets the real and effective uid to the user and the group to nogroup, drops
        // supplementary groups, then runs the program with its arguments.
        if (m_user.isEmpty())
            p->start(program, arguments);
        else
            p->start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=") + m_user,
                                                            QStringLiteral("--regid=nogroup"),
                                                            QStringLiteral("--clear-groups"), program}
                                                    + arguments);
        if (!p->waitForStarted(5000))
            return nullptr;
        m_processes.push_back(std::move(p));
        return m_processes.back().get();
    }

    // Runs a command as the user to its end; its output, nothing when it failed.
    std::optional<QString> run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
    {
        // Reuses start, so the finished process stays in m_processes. Failing to start, running
        // over 15 s, crashing or a non-zero status all give nullopt. The output merges stdout and
        // stderr.
        QProcess *p = start(program, arguments, env);
        if (!p || !p->waitForFinished(15000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            return std::nullopt;
        return QString::fromLocal8Bit(p->readAll());
    }

private:
    QTemporaryDir m_dir;
    QString m_user;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The processes of `program` started for this home (its settings folder in their environment).
QList<qint64> programProcesses(const HostUser &user, const QString &programFile)
{
    QList<qint64> pids;
    // Matched against whole NUL-separated entries of /proc/pid/environ.
    const QByteArray marker = "XDG_CONFIG_HOME=" + user.configHome().toLocal8Bit();
    // /proc/pid/exe links to the resolved path, so the program's path is resolved too, or a
    // symlinked temp folder would never match.
    const QString program = QFileInfo(programFile).canonicalFilePath();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != program)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        // Environments that cannot be read are skipped.
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
            pids << pid.toLongLong();
    }
    return pids;
}

bool waitForNoProgram(const HostUser &user, const QString &programFile, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // True once no process is left; false when the deadline passes first.
    while (!programProcesses(user, programFile).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A sound server of the user's own, with a null sink.
bool startPulse(HostUser &user, const QProcessEnvironment &env, QString *why)
{
    // With -n no default script runs, so only the null sink and the unix socket protocol are
    // loaded; the idle and exit options keep the server up for the whole test.
    QProcess *server = user.start(QStringLiteral("pulseaudio"),
                                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                   QStringLiteral("--disallow-exit"), QStringLiteral("--load=module-null-sink sink_name=nullsink"),
                                   QStringLiteral("--load=module-native-protocol-unix")},
                                  env);
    if (!server) {
        *why = QStringLiteral("pulseaudio did not start");
        return false;
    }
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // A successful "pactl info" shows the server is answering.
        if (user.run(QStringLiteral("pactl"), {QStringLiteral("info")}, env))
            return true;
        // If the server has died, its merged output becomes the reason given.
        if (server->state() == QProcess::NotRunning) {
            *why = QString::fromLocal8Bit(server->readAll());
            return false;
        }
        QThread::msleep(100);
    }
    *why = QStringLiteral("pulseaudio did not answer");
    return false;
}

std::optional<bool> sinkMuted(HostUser &user, const QProcessEnvironment &env)
{
    // nullopt when pactl fails; otherwise true when its output contains "yes".
    const auto out = user.run(QStringLiteral("pactl"), {QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@")}, env);
    if (!out)
        return std::nullopt;
    return out->contains(QStringLiteral("yes"));
}
} // namespace

// The display modes under the screen lockers that Linux users run, as
// Debian ships them, on an Xvfb screen.
class TestE2eRealHosts : public QObject
{
    Q_OBJECT

private:
    // Owns the folder of generated clips.
    testkit::Clips m_clips;
    QString m_green;

private slots:
    void initTestCase()
    {
        // The folder and clip are readable by others, so a host running as "nobody" can play them.
        QFile::setPermissions(m_clips.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // 30 s of solid lime at 320x240 and 25 frames a second.
        m_green = m_clips.make(QStringLiteral("green.mpg"), QStringLiteral("color=c=lime:s=320x240:r=25:d=30"), 30);
        QVERIFY(!m_green.isEmpty());
        QFile::setPermissions(m_green, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }

    void xscreensaverShowsTheVideoAndEndsIt()
    {
        for (const QString &tool : {QStringLiteral("xscreensaver"), QStringLiteral("xscreensaver-command")})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool + QStringLiteral(" is not installed")));
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        HostUser user;
        const QProcessEnvironment env = user.environment(server.display());
        const QString program = user.installProgram();
        // The line of ~/.xscreensaver's programs: list that the README gives.
        QFile init(user.home() + QStringLiteral("/.xscreensaver"));
        QVERIFY(init.open(QIODevice::WriteOnly));
        init.write("mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                   "programs: \"Quorlix video\" " + program.toLocal8Bit() + " --root \\n\n");
        init.close();
        user.setSetting(QStringLiteral("VideoFile"), m_green);
        user.setSetting(QStringLiteral("OneFourthScreenDisplayMode"), QStringLiteral("True"));
        user.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        user.setSetting(QStringLiteral("PictureTrails"), QStringLiteral("0"));
        user.setSetting(QStringLiteral("MovingMovieSpeed"), QStringLiteral("500")); // 2 steps a second
        user.setSetting(QStringLiteral("ScreensaverSoundMutePreference"), QStringLiteral("1"));
        user.handOver();
        QString why;
        QVERIFY2(startPulse(user, env, &why), qPrintable(QStringLiteral("no sound server: ") + why));
        // The sink starts unmuted, so that a mute seen later comes from the program, and an unmute
        // at the end comes from its exit.
        QVERIFY(user.run(QStringLiteral("pactl"), {QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("0")}, env));

        QProcess *daemon = user.start(QStringLiteral("xscreensaver"), {QStringLiteral("-no-splash")}, env);
        QVERIFY(daemon);
        QDeadlineTimer up(15000);
        // Polls until the daemon answers; on timeout its output is shown.
        while (!user.run(QStringLiteral("xscreensaver-command"), {QStringLiteral("-time")}, env)) {
            QVERIFY2(!up.hasExpired(), qPrintable(QString::fromLocal8Bit(daemon->readAll())));
            QThread::msleep(200);
        }
        QVERIFY(user.run(QStringLiteral("xscreensaver-command"), {QStringLiteral("-activate")}, env));
        // One fourth of the screen means half of each side: 1024/2 = 512 and 768/2 = 384.
        const QRect first = waitForBox(server, QSize(512, 384), 20000);
        server.saveScreenshot(QStringLiteral("xscreensaver"));
        QVERIFY2(first.isValid(), qPrintable(QStringLiteral("no video on the screen: ") + QString::fromLocal8Bit(daemon->readAll())));
        // Exactly one process of the program runs for this home.
        QCOMPARE(programProcesses(user, program).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(sinkMuted(user, env).value_or(false), 5000);

        // The window moves while it plays; where it stands last is what is kept.
        QThread::msleep(1500);
        const QRect last = boxOf(server.screenshot(), Green);
        // The picture has moved since the first shot.
        QVERIFY(last.topLeft() != first.topLeft());
        QVERIFY(user.run(QStringLiteral("xscreensaver-command"), {QStringLiteral("-deactivate")}, env));
        QVERIFY2(waitForNoProgram(user, program, 5000), "deactivating did not end the program");
        // Read only after the program has gone, so these are the values it stored when it closed.
        const float top = user.setting(QStringLiteral("AMoviePositionTopWhenClosedFourth")).toFloat();
        const float left = user.setting(QStringLiteral("AMoviePositionLeftWhenClosedFourth")).toFloat();
        // At 2 steps a second it moves at most 4 pixels across between the shot and the end.
        QVERIFY2(std::abs(left - last.left()) <= 5 && std::abs(top - last.top()) <= 3,
                 qPrintable(QStringLiteral("stored %1,%2, last seen at %3,%4").arg(left).arg(top).arg(last.left()).arg(last.top())));
        // The sink is unmuted again once the program has ended.
        QCOMPARE(sinkMuted(user, env), std::optional<bool>(false));
    }

    void xsecurelockShowsTheVideoOnTheLockScreen()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xsecurelock")).isEmpty(), "xsecurelock is not installed");
        // The xsecurelock saver module is looked up next to the program's binary.
        const QString module = QFileInfo(programPath()).absolutePath() + QStringLiteral("/saver_quorlix");
        QVERIFY2(QFileInfo(module).isExecutable(), qPrintable(module));
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        // Never started; it only provides folders and a settings file for the locker's
        // environment.
        ProgramRun settings(server); // only its folders and settings
        settings.setSetting(QStringLiteral("VideoFile"), m_green);
        settings.setSetting(QStringLiteral("OneSixteenthScreenDisplayMode"), QStringLiteral("True"));
        settings.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        settings.setSetting(QStringLiteral("MovingMovieSpeed"), QStringLiteral("1000"));

        QProcess locker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.configHome());
        env.insert(QStringLiteral("XDG_DATA_HOME"), settings.dataHome());
        env.insert(QStringLiteral("XSECURELOCK_SAVER"), module);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        locker.setProcessEnvironment(env);
        locker.setProcessChannelMode(QProcess::MergedChannels);
        locker.start(QStringLiteral("xsecurelock"), {});
        QVERIFY(locker.waitForStarted(5000));
        // One sixteenth of the screen means a quarter of each side: 1024/4 = 256 and 768/4 = 192.
        const QRect box = waitForBox(server, QSize(256, 192), 20000);
        server.saveScreenshot(QStringLiteral("xsecurelock"));
        QVERIFY2(box.isValid(), qPrintable(QStringLiteral("no video on the lock screen: ") + QString::fromLocal8Bit(locker.readAll())));
        QVERIFY(locker.state() == QProcess::Running);

        // Ending the locker ends its saver, through the program's unload.
        locker.terminate();
        QVERIFY(locker.waitForFinished(5000));
        QDeadlineTimer deadline(5000);
        // Polls every 50 ms, for up to 5 s, until the stored position appears.
        while (settings.setting(QStringLiteral("AMoviePositionTopWhenClosed16th")).isEmpty() && !deadline.hasExpired())
            QThread::msleep(50);
        QVERIFY2(!settings.setting(QStringLiteral("AMoviePositionTopWhenClosed16th")).isEmpty(), "the window's place was not stored");
    }
};

QTEST_GUILESS_MAIN(TestE2eRealHosts)
#include "tst_e2e_realhosts.moc"
