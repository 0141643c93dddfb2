/*
 * Checks the password asked on exit, verified through PAM for the test user the program runs as.
 * passwordScreen writes the settings for a stationary or full-screen screen with the password on.
 * The test starts the run, waits for the clip, then uses a click or key to bring up the dialog,
 * and typeInto answers it. keepsPlaying proves the video goes on by seeing a pixel turn red, blue,
 * then red from the alternating clip. The tests cover a wrong then right password, cancelling,
 * ending by signal while the dialog is open, and a host locker that removes the dialog.
 */
#include "e2eharness.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace e2e;

namespace {
const QString MainForm = QStringLiteral("Screen Saver Main Form");
const QString DialogTitle = QStringLiteral("SCRNSAVE:Quorlix Video Screensaver");
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// Whether the pixel shows red, then blue, then red again: the video plays
// on (a stopped or paused video keeps one colour).
bool keepsPlaying(const XServer &server, int x, int y, int timeoutMs)
{
    // A still frame would stay on one colour and never complete the red, blue, red sequence.
    const QRgb order[] = {Red, Blue, Red};
    int next = 0;
    QDeadlineTimer deadline(timeoutMs);
    while (next < 3 && !deadline.hasExpired()) {
        // On a match it moves on at once and samples again without sleeping; otherwise it waits 20
        // ms.
        if (near(server.pixel(x, y), order[next]))
            ++next;
        else
            QThread::msleep(20);
    }
    // It returns false when the deadline passes before all three colours have been seen in order.
    return next == 3;
}
} // namespace

// The password on exit, checked through PAM for the user who runs the
// screen saver (a test user made by the test script).
class TestE2ePassword : public QObject
{
    Q_OBJECT

private:
    testkit::Clips m_clips;
    QString m_red;
    QString m_redBlue;
    QString m_user;
    QString m_password;

    // A stationary (or full-screen) screen on a red clip (or another), with the password on.
    void passwordScreen(ProgramRun &run, bool fullScreen = false, const QString &clip = QString())
    {
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        if (fullScreen)
            run.setSetting(QStringLiteral("AbsoluteFullScreenDisplayMode"), QStringLiteral("True"));
        // An empty clip means the solid red one.
        run.setSetting(QStringLiteral("VideoFile"), clip.isEmpty() ? m_red : clip);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        // The password is turned on through the desktop setting.
        run.setDesktopRegistryDword(QStringLiteral("ScreenSaveUsePassword"), 1);
    }

    bool typeInto(XServer &server, const QString &text)
    {
        return server.typeInto(DialogTitle, text) && server.keyInto(DialogTitle, QStringLiteral("Return"));
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("QUORLIX_TEST_PAM") != u"1")
            QSKIP("no PAM test user: run the tests through ./test.sh as root");
        m_user = qEnvironmentVariable("QUORLIX_TEST_PAM_USER");
        m_password = qEnvironmentVariable("QUORLIX_TEST_PAM_PASSWORD");
        // The clips have to be readable by the test user the program runs as.
        QFile::setPermissions(m_clips.folder(), QFile::permissions(m_clips.folder()) | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther);
        m_red = m_clips.solid(QStringLiteral("red.mpg"), QStringLiteral("red"), 3);
        // Red and blue by turns, half a second each.
        m_redBlue = m_clips.byTurns(QStringLiteral("redblue.mpg"), QColor(Red), QColor(Blue), 0.5, 8);
        QVERIFY2(!m_red.isEmpty() && !m_redBlue.isEmpty(), qPrintable(m_clips.error()));
        QFile::setPermissions(m_red, QFile::permissions(m_red) | QFileDevice::ReadOther);
        QFile::setPermissions(m_redBlue, QFile::permissions(m_redBlue) | QFileDevice::ReadOther);
    }

    void wrongPasswordKeepsTheScreenRightOneEndsIt_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("stationary") << false;
        QTest::newRow("full screen") << true;
    }
    void wrongPasswordKeepsTheScreenRightOneEndsIt()
    {
        QFETCH(bool, fullScreen);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        passwordScreen(run, fullScreen, m_redBlue);
        run.runAs(m_user);
        QVERIFY(run.start({QStringLiteral("/S")}));
        // The video has to be playing before the dialog is opened, so the check after the wrong
        // password compares like with like.
        QVERIFY2(keepsPlaying(server, 200, 200, 15000), "the video did not appear and play");

        QVERIFY(server.xdotool({"click", "1"}));
        QVERIFY2(server.waitForWindow(DialogTitle, 10000), "no password dialog");
        server.saveScreenshot(QStringLiteral("password-dialog"));
        // A wrong password closes the dialog and leaves the screen saver running.
        QVERIFY(typeInto(server, QStringLiteral("wrong-password")));
        QVERIFY2(server.waitForNoWindow(DialogTitle, 15000), "the dialog stayed after a wrong password");
        QThread::msleep(300);
        QVERIFY2(run.running(), "a wrong password ended the screen saver");
        // The screen goes on; on the full-screen screen the video plays again in front.
        QVERIFY2(keepsPlaying(server, 200, 200, 10000), "the video stands still after a wrong password");

        QVERIFY(server.xdotool({"key", "a"}));
        QVERIFY2(server.waitForWindow(DialogTitle, 10000), "no password dialog the second time");
        QVERIFY(typeInto(server, m_password));
        QVERIFY2(run.waitForExit(15000), "the right password did not end the screen saver");
        QCOMPARE(run.exitCode(), 0);
    }

    void cancelKeepsTheScreen()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        passwordScreen(run);
        run.runAs(m_user);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForPixel(server, 100, 100, Red, 15000));
        QVERIFY(server.xdotool({"key", "q"}));
        QVERIFY(server.waitForWindow(DialogTitle, 10000));
        // Escape cancels the dialog, which has to leave the screen saver running.
        QVERIFY(server.keyInto(DialogTitle, QStringLiteral("Escape")));
        QVERIFY(server.waitForNoWindow(DialogTitle, 10000));
        QThread::msleep(300);
        QVERIFY(run.running());
        run.kill();
    }

    void endedFromOutsideWhileThePasswordIsAsked()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        passwordScreen(run);
        // The floating screen, whose unload leaves a trace: the window's place.
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("True"));
        run.runAs(m_user);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(server.waitForWindow(MainForm, 15000));
        // 1 s lets the floating window run before the dialog is opened.
        QThread::msleep(1000);
        QVERIFY(server.xdotool({"key", "a"}));
        QVERIFY2(server.waitForWindow(DialogTitle, 10000), "no password dialog");
        // SIGTERM arrives while the dialog is open and still has to end the program with code 0.
        QCOMPARE(::kill(pid_t(run.pid()), SIGTERM), 0);
        QVERIFY2(run.waitForExit(10000), "the signal did not end the program");
        QCOMPARE(run.exitCode(), 0);
        // The floating window's place, stored during the unload, shows the unload ran even though
        // the dialog was open.
        QVERIFY(run.hasSetting(QStringLiteral("AMoviePositionTopWhenClosedFM")));
        QVERIFY(server.waitForNoWindow(DialogTitle, 5000));
    }

    void hostLockerAsksItselfSoNoDialog()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        passwordScreen(run);
        // With a host locker's window given in the environment, the program does not ask the
        // password itself.
        run.setEnvironment(QStringLiteral("XSCREENSAVER_WINDOW"), QStringLiteral("0x200001"));
        // No runAs here: the test user's password is never asked.
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForPixel(server, 100, 100, Red, 15000));
        QVERIFY(server.xdotool({"click", "1"}));
        // A click ends the run with no dialog at all.
        QVERIFY2(run.waitForExit(10000), "under a host locker the click must end it without a dialog");
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2ePassword)
#include "tst_e2e_password.moc"
