/*
 * Checks the password lock when the screen saver runs as the PAM test user with the password on.
 * The process the test starts is the guard, and its only child is the process that plays the
 * video. Each test makes its own XServer and ProgramRun and calls startLocked, which paints the
 * desktop green and waits for the red clip. It then finds the player through /proc with
 * playingProcess and acts on it with signals, clicks or keys. desktopShowing counts green samples,
 * so any count above zero means the desktop showed through. wrongThenRight is the shared ending
 * that answers the dialog wrongly, then rightly.
 */
#include "e2eharness.h"
#include "soundtestsupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace e2e;

namespace {
// The password dialog and the run-time error box share this title. The error test tells them apart
// by window id.
const QString DialogTitle = QStringLiteral("SCRNSAVE:Quorlix Video Screensaver");
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Yellow = qRgb(255, 255, 0);

// The process the screen saver started for the screens: the one child of the process the test started.
qint64 playingProcess(qint64 guard, int timeoutMs)
{
    // The kernel lists the direct children of the guard's main thread here as space-separated ids.
    const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(guard);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QFile file(children);
        if (file.open(QIODevice::ReadOnly)) {
            // An empty file splits into one empty element, so the size check alone would not mean
            // a child exists.
            const QList<QByteArray> ids = file.readAll().trimmed().split(' ');
            // Only a list of exactly one child counts. With none, or more than one, the loop keeps
            // polling every 20 ms until the deadline, then returns 0.
            if (ids.size() == 1 && !ids[0].isEmpty())
                return ids[0].toLongLong();
        }
        QThread::msleep(20);
    }
    return 0;
}

bool processGone(qint64 pid)
{
    // A process counts as gone once its /proc directory is absent.
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// How many pixels of the desktop's colour show (sampled every 8 pixels).
int desktopShowing(const QImage &shot)
{
    // On a 1024 x 768 shot the 8-pixel step samples 128 x 96 = 12288 points. A single near-green
    // sample is enough to fail the tests that expect 0.
    int count = 0;
    for (int y = 0; y < shot.height(); y += 8) {
        for (int x = 0; x < shot.width(); x += 8)
            count += near(shot.pixel(x, y), Green) ? 1 : 0;
    }
    return count;
}
} // namespace

// The password lock holds whatever happens to the process that plays the
// video: the guard covers the screen, keeps the input and asks the
// password (the PAM test user made by the test script).
class TestE2eLock : public QObject
{
    Q_OBJECT

private:
    testkit::Clips m_clips;
    QString m_red;
    QString m_user;
    QString m_password;

    // The stationary screen on a red clip with the password on, over a green desktop.
    bool startLocked(XServer &server, ProgramRun &run, bool gradient = false, bool fullScreen = false)
    {
        // A green desktop makes any gap in the lock's cover show up as green samples. It has to be
        // painted before the screen saver starts.
        server.fillDesktop(Green);
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        if (fullScreen)
            run.setSetting(QStringLiteral("AbsoluteFullScreenDisplayMode"), QStringLiteral("True"));
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), gradient ? QStringLiteral("1") : QStringLiteral("0"));
        // The password is turned on through the desktop setting, not the screen saver's own
        // settings.
        run.setDesktopRegistryDword(QStringLiteral("ScreenSaveUsePassword"), 1);
        // Runs the program as the PAM test user, so the password checked is that user's.
        run.runAs(m_user);
        // Returns true only once the red clip shows at 200,200, so the player is up before the
        // caller looks for it.
        return run.start({QStringLiteral("/S")}) && waitForPixel(server, 200, 200, Red, 15000);
    }

    bool answer(XServer &server, const QString &password)
    {
        // Types the text into the dialog and presses Return. It fails if either step fails, for
        // example when no dialog is open.
        return server.typeInto(DialogTitle, password) && server.keyInto(DialogTitle, QStringLiteral("Return"));
    }

    // A wrong password keeps the lock; the next key asks again; the right one ends everything.
    void wrongThenRight(XServer &server, ProgramRun &run, qint64 player)
    {
        QVERIFY(answer(server, QStringLiteral("wrong-password")));
        QVERIFY2(server.waitForNoWindow(DialogTitle, 15000), "the dialog stayed after a wrong password");
        // 300 ms lets a guard that wrongly ended after the failed check have time to exit before
        // run.running() is checked.
        QThread::msleep(300);
        QVERIFY2(run.running(), "a wrong password ended the lock");
        QCOMPARE(desktopShowing(server.screenshot()), 0);
        // Even with the dialog closed, the keyboard must stay grabbed by a client other than the
        // test's.
        QVERIFY(server.keyboardGrabbedElsewhere());
        // Any key, not only a click, has to bring the dialog back.
        QVERIFY(server.xdotool({"key", "a"}));
        QVERIFY2(server.waitForWindow(DialogTitle, 10000), "no password dialog the second time");
        QVERIFY(answer(server, m_password));
        QVERIFY2(run.waitForExit(15000), "the right password did not end the lock");
        QCOMPARE(run.exitCode(), 0);
        // The right password must end the player as well as the guard.
        QVERIFY2(processGone(player), "the playing process was left behind");
    }

private slots:
    void initTestCase()
    {
        // The PAM test user exists only when the tests are run through the script as root, so
        // without it every test is skipped.
        if (qEnvironmentVariable("QUORLIX_TEST_PAM") != u"1")
            QSKIP("no PAM test user: run the tests through ./test.sh as root");
        m_user = qEnvironmentVariable("QUORLIX_TEST_PAM_USER");
        m_password = qEnvironmentVariable("QUORLIX_TEST_PAM_PASSWORD");
        // The clip folder gets read and search rights for others, because the program runs as the
        // test user and has to reach the clips.
        QFile::setPermissions(m_clips.folder(), QFile::permissions(m_clips.folder()) | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther);
        m_red = m_clips.solid(QStringLiteral("red.mpg"), QStringLiteral("red"), 3);
        QVERIFY2(!m_red.isEmpty(), qPrintable(m_clips.error()));
        // The clip itself also needs to be readable by others for the same reason.
        QFile::setPermissions(m_red, QFile::permissions(m_red) | QFileDevice::ReadOther);
    }

    void playingProcessDiesTheLockHolds_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("SIGSEGV") << int(SIGSEGV) << false;
        QTest::newRow("SIGABRT") << int(SIGABRT) << false;
        QTest::newRow("SIGKILL") << int(SIGKILL) << false;
        // The full-screen screen's own window lies at the bottom, under the player's.
        QTest::newRow("SIGKILL, full screen") << int(SIGKILL) << true;
    }
    void playingProcessDiesTheLockHolds()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, fullScreen);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        QVERIFY(startLocked(server, run, false, fullScreen));
        const qint64 player = playingProcess(run.pid(), 5000);
        QVERIFY2(player > 0, "no playing process beside the guard");

        // The signal goes straight to the player. The guard is left alone and has to notice the
        // death itself.
        QCOMPARE(::kill(pid_t(player), signalNumber), 0);
        // After only 100 ms no green may show, so the guard's cover has to be in place before the
        // player's window is gone.
        QThread::msleep(100);
        const QImage shot = server.screenshot();
        QCOMPARE(desktopShowing(shot), 0);
        QVERIFY2(server.keyboardGrabbedElsewhere(), "the keyboard was free after the playing process died");
        // The dialog comes up with no key or click after the player's death.
        QVERIFY2(server.waitForWindow(DialogTitle, 10000), "no password dialog after the playing process died");
        server.saveScreenshot(QStringLiteral("lock-after-crash"));
        QVERIFY(run.running());
        wrongThenRight(server, run, player);
    }

    void hungPlayingProcessLeavesThePasswordAnswering()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        QVERIFY(startLocked(server, run));
        const qint64 player = playingProcess(run.pid(), 5000);
        QVERIFY(player > 0);
        // SIGSTOP freezes the player without ending it, so the guard's dialog has to work while
        // the player neither runs nor exits.
        QCOMPARE(::kill(pid_t(player), SIGSTOP), 0);
        QVERIFY(server.xdotool({"click", "1"}));
        QVERIFY2(server.waitForWindow(DialogTitle, 15000), "no password dialog with the playing process stopped");
        QCOMPARE(desktopShowing(server.screenshot()), 0);
        QVERIFY(answer(server, m_password));
        QVERIFY2(run.waitForExit(15000), "the right password did not end the lock");
        QCOMPARE(run.exitCode(), 0);
        // The stopped player has to be ended too, not just left frozen.
        QVERIFY2(processGone(player), "the stopped playing process was left behind");
    }

    void runTimeErrorShowsTheBoxThenAsksThePassword()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        // With a 400 ms gradient interval and a valid level of 100 at start, the screen comes up
        // normally before the level is changed.
        run.setSetting(QStringLiteral("FireGradInterval"), QStringLiteral("400"));
        run.setSetting(QStringLiteral("Red_Level"), QStringLiteral("100"));
        QVERIFY(startLocked(server, run, true));
        const qint64 player = playingProcess(run.pid(), 5000);
        // The next gradient tick reads a level too large for its type.
        run.setSetting(QStringLiteral("Red_Level"), QStringLiteral("99999"));
        // Written by the test: the screen saver's user must still read it.
        QProcess::execute(QStringLiteral("chown"), {m_user, run.settingsFile()});
        // Polls every 20 ms for up to 10 s for a window with the dialog title. Here it is the
        // error box, because no key has asked for the password yet.
        const unsigned long box = [&] {
            QDeadlineTimer deadline(10000);
            while (!deadline.hasExpired()) {
                if (const unsigned long w = server.findWindow(DialogTitle))
                    return w;
                QThread::msleep(20);
            }
            return 0ul;
        }();
        QVERIFY2(box, "no error box");
        server.saveScreenshot(QStringLiteral("lock-error-box"));
        // Return dismisses the error box.
        QVERIFY(server.keyInto(DialogTitle, QStringLiteral("Return")));
        // From the box to the password dialog, the desktop never shows.
        QDeadlineTimer deadline(15000);
        unsigned long dialog = 0;
        // Every screenshot taken on the way is checked, so even a brief uncovered moment between
        // the box and the dialog fails the test.
        while (!deadline.hasExpired()) {
            QCOMPARE(desktopShowing(server.screenshot()), 0);
            dialog = server.findWindow(DialogTitle);
            // A window with the same title but a different id than the box is the password dialog.
            if (dialog && dialog != box)
                break;
            QThread::msleep(10);
        }
        QVERIFY2(dialog && dialog != box, "no password dialog after the error box");
        QVERIFY(server.waitForWindow(DialogTitle, 5000));
        QVERIFY(answer(server, m_password));
        QVERIFY2(run.waitForExit(15000), "the right password did not end the lock");
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(processGone(player));
    }

    void windowsMappedLaterAreCovered_data()
    {
        QTest::addColumn<bool>("playerKilled");
        QTest::newRow("over the playing screen") << false;
        QTest::newRow("over the guard") << true;
    }
    void windowsMappedLaterAreCovered()
    {
        QFETCH(bool, playerKilled);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        QVERIFY(startLocked(server, run));
        // Once the player is gone, the guard's cover is expected to be black instead of the red
        // video, and that colour is what later windows must not show through.
        const QRgb covering = playerKilled ? qRgb(0, 0, 0) : Red;
        if (playerKilled) {
            const qint64 player = playingProcess(run.pid(), 5000);
            QCOMPARE(::kill(pid_t(player), SIGKILL), 0);
            QVERIFY(server.waitForWindow(DialogTitle, 10000));
            // Escape closes the dialog the player's death brought up, so the later windows are
            // tested against the bare guard.
            QVERIFY(server.keyInto(DialogTitle, QStringLiteral("Escape")));
            QVERIFY(server.waitForNoWindow(DialogTitle, 10000));
        }

        // A window that asks the window manager for nothing, mapped after the lock, must still end
        // up under the cover at 210,210.
        server.showWindowAt(QRect(180, 180, 60, 60), Yellow, true);
        QThread::msleep(200);
        QVERIFY2(near(server.pixel(210, 210), covering), "an override-redirect window showed over the lock");

        QProcess message;
        message.setProgram(QStringLiteral("xmessage"));
        // A normal managed window placed at 170,170 over the lock, tested at 200,200.
        message.setArguments({QStringLiteral("-display"), server.display(), QStringLiteral("-geometry"),
                              QStringLiteral("+170+170"), QStringLiteral("-bg"), QStringLiteral("yellow"),
                              QStringLiteral("a message over the lock")});
        message.start();
        QVERIFY(message.waitForStarted(5000));
        QVERIFY(server.waitForWindow(QStringLiteral("xmessage"), 10000));
        QThread::msleep(200);
        server.saveScreenshot(QStringLiteral("lock-late-windows"));
        QVERIFY2(near(server.pixel(200, 200), covering), "xmessage showed over the lock");
        QCOMPARE(desktopShowing(server.screenshot()), 0);
        message.kill();
        message.waitForFinished(3000);
        // Ended from outside, as a logout does: the guard passes it on and both end, without the password.
        const qint64 player = playingProcess(run.pid(), 200);
        // SIGTERM to the guard alone has to end both processes without a password, and with exit
        // code 0.
        QCOMPARE(::kill(pid_t(run.pid()), SIGTERM), 0);
        QVERIFY2(run.waitForExit(10000), "SIGTERM did not end the guard");
        QCOMPARE(run.exitCode(), 0);
        // Only a player that was actually found is checked.
        if (player)
            QVERIFY2(processGone(player), "the playing process was left behind");
    }

    void signalToThePlayingProcessEndsTheLock()
    {
        // The way out when PAM refuses a right password: pkill -TERM -x quorlix-videosc.
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        QVERIFY(startLocked(server, run));
        const qint64 player = playingProcess(run.pid(), 5000);
        QVERIFY(player > 0);
        // Ending the player from outside has to end the guard and release the keyboard too.
        QCOMPARE(::kill(pid_t(player), SIGTERM), 0);
        QVERIFY2(run.waitForExit(10000), "the guard stayed after the playing process was ended from outside");
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(processGone(player));
        QVERIFY(!server.keyboardGrabbedElsewhere());
    }

    void secondStartBesideTheGuardEndsQuietly()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        QVERIFY(startLocked(server, run));
        // The player is killed so the first run sits as a bare guard with its dialog up.
        QCOMPARE(::kill(pid_t(playingProcess(run.pid(), 5000)), SIGKILL), 0);
        QVERIFY(server.waitForWindow(DialogTitle, 10000));

        // The desktop's idle timer starts the screen saver again.
        ProgramRun second(server);
        // The second run uses the same settings and user as a real restart would.
        second.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        second.setSetting(QStringLiteral("VideoFile"), m_red);
        second.setDesktopRegistryDword(QStringLiteral("ScreenSaveUsePassword"), 1);
        second.runAs(m_user);
        QVERIFY(second.start({QStringLiteral("/S")}));
        // The second start has to end by itself with code 0 rather than open its own screen.
        QVERIFY2(second.waitForExit(15000), "a second screen saver started over the locked screen");
        QCOMPARE(second.exitCode(), 0);
        // No red at 200,200 shows the second start never put its video over the guard.
        QVERIFY2(!near(server.pixel(200, 200), Red), "the second start showed its video");
        QVERIFY(run.running());
        QVERIFY(answer(server, m_password));
        QVERIFY(run.waitForExit(15000));
    }

    void soundComesBackWhenThePlayingProcessDies()
    {
        soundtest::PrivatePulse pulse;
        QString why;
        // The private sound server must be reachable by the test user. If it cannot start, the
        // test is skipped, unless the environment demands sound, in which case it fails.
        if (!pulse.startForAnyUser(&why)) {
            if (qgetenv("QUORLIX_TEST_PULSE") == "1")
                QFAIL(qPrintable(QStringLiteral("the PulseAudio test server did not start: ") + why));
            QSKIP(qPrintable(QStringLiteral("no sound server: ") + why));
        }
        // Sound starts unmuted, so a mute seen later can only come from the screen saver.
        QVERIFY(pulse.pactl().setSinkMuted(false));
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        // PULSE_SERVER points the program at the private server instead of any desktop one.
        run.setEnvironment(QStringLiteral("PULSE_SERVER"), pulse.serverAddress());
        run.setSetting(QStringLiteral("ScreensaverSoundMutePreference"), QStringLiteral("1"));
        QVERIFY(startLocked(server, run));
        // Preference 1 means the screen saver mutes while it plays.
        QTRY_VERIFY2_WITH_TIMEOUT(pulse.pactl().sinkMuted(), "the screen saver did not mute the sound", 5000);
        QCOMPARE(::kill(pid_t(playingProcess(run.pid(), 5000)), SIGKILL), 0);
        QVERIFY(server.waitForWindow(DialogTitle, 10000));
        // After the player's death the sound is unmuted again while the lock still holds.
        QTRY_VERIFY2_WITH_TIMEOUT(!pulse.pactl().sinkMuted(), "the sound stayed muted after the crash", 5000);
        QVERIFY(answer(server, m_password));
        QVERIFY(run.waitForExit(15000));
        pulse.stop();
    }

    // Without the password on, the started process is itself the player and no guard runs.
    void withoutThePasswordNoGuardRuns()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForPixel(server, 100, 100, Red, 15000));
        QFile comm(QStringLiteral("/proc/%1/comm").arg(run.pid()));
        QVERIFY(comm.open(QIODevice::ReadOnly));
        // The started process's own command name is the screen saver's, so no wrapper stands in
        // front of it.
        QCOMPARE(comm.readAll().trimmed(), QByteArray("quorlix-videosc"));
        // No child appears within 300 ms.
        QCOMPARE(playingProcess(run.pid(), 300), 0);
        run.kill();
    }
};

QTEST_GUILESS_MAIN(TestE2eLock)
#include "tst_e2e_lock.moc"
