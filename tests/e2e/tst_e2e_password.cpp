#include "e2eharness.h"

#include <QTest>
#include <QThread>

using namespace e2e;

namespace {
const QString MainForm = QStringLiteral("Screen Saver Main Form");
const QString DialogTitle = QStringLiteral("SCRNSAVE:Quorlix Video Screensaver");
const QRgb Red = qRgb(255, 0, 0);
} // namespace

// The password on exit, checked through PAM for the user who runs the
// screen saver (a test user made by the test script).
class TestE2ePassword : public QObject
{
    Q_OBJECT

private:
    testkit::Clips m_clips;
    QString m_red;
    QString m_user;
    QString m_password;

    // A stationary (or full-screen) screen on a red clip, with the password on.
    void passwordScreen(ProgramRun &run, bool fullScreen = false)
    {
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        if (fullScreen)
            run.setSetting(QStringLiteral("AbsoluteFullScreenDisplayMode"), QStringLiteral("True"));
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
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
        QFile::setPermissions(m_clips.folder(), QFile::permissions(m_clips.folder()) | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther);
        m_red = m_clips.solid(QStringLiteral("red.mpg"), QStringLiteral("red"), 3);
        QVERIFY2(!m_red.isEmpty(), qPrintable(m_clips.error()));
        QFile::setPermissions(m_red, QFile::permissions(m_red) | QFileDevice::ReadOther);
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
        passwordScreen(run, fullScreen);
        run.runAs(m_user);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY2(waitForPixel(server, 200, 200, Red, 15000), "the video did not appear");

        QVERIFY(server.xdotool({"click", "1"}));
        QVERIFY2(server.waitForWindow(DialogTitle, 10000), "no password dialog");
        server.saveScreenshot(QStringLiteral("password-dialog"));
        QVERIFY(typeInto(server, QStringLiteral("wrong-password")));
        QVERIFY2(server.waitForNoWindow(DialogTitle, 15000), "the dialog stayed after a wrong password");
        QThread::msleep(300);
        QVERIFY2(run.running(), "a wrong password ended the screen saver");
        // The screen goes on; on the full-screen screen the video plays again in front.
        QVERIFY(waitForPixel(server, 200, 200, Red, 10000));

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
        QVERIFY(server.keyInto(DialogTitle, QStringLiteral("Escape")));
        QVERIFY(server.waitForNoWindow(DialogTitle, 10000));
        QThread::msleep(300);
        QVERIFY(run.running());
        run.kill();
    }

    void hostLockerAsksItselfSoNoDialog()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        passwordScreen(run);
        run.setEnvironment(QStringLiteral("XSCREENSAVER_WINDOW"), QStringLiteral("0x200001"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForPixel(server, 100, 100, Red, 15000));
        QVERIFY(server.xdotool({"click", "1"}));
        QVERIFY2(run.waitForExit(10000), "under a host locker the click must end it without a dialog");
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2ePassword)
#include "tst_e2e_password.moc"
