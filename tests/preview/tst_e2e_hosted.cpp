/*
 * End-to-end tests that run the program inside a window owned by a separate host process on a
 * private X server, judged from screenshots. Each test starts an XServer, usually a HostProcess
 * window at HostAt, and a ProgramRun that plays a solid green clip. The picture is then located as
 * the bounding box of green pixels. The tests cover the picture's size and place inside the host,
 * that the program holds no grab and survives input, that each way of ending it exits with code 0
 * and restores the sound mute, and that a missing target window ends it at once.
 */
#include "e2eharness.h"
#include "support/clips.h"
#include "hostprocess.h"
#include "soundtestsupport.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <X11/Xlib.h>

#include <csignal>

using namespace e2e;

namespace {
// Green is the clip's lime colour. Magenta is the host window's background, so any magenta on
// screen is window area the picture leaves uncovered.
const QRgb Green = qRgb(0, 255, 0);
const QRgb Magenta = qRgb(255, 0, 255);
// The host window's corner on screen. The pictureAt offsets are measured from it.
const QPoint HostAt(50, 50);

// The bounding box of the pixels near `colour`.
QRect boxOf(const QImage &shot, QRgb colour)
{
    // The edges start inverted so that the first matching pixel sets all four of them.
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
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
    // With no match, right stays -1 and an empty QRect results. The corners are inclusive, so
    // matches from x 10 to 329 give a width of 320.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Waits until the green picture has `size` (it opens at its design size first).
QRect waitForBox(const XServer &server, QSize size, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QRect box;
    while (clock.elapsed() < timeoutMs) {
        box = boxOf(server.screenshot(), Green);
        // A 2-pixel tolerance applies to each dimension. On timeout the last box is still
        // returned, so the caller's message can report the size it saw.
        if (std::abs(box.width() - size.width()) <= 2 && std::abs(box.height() - size.height()) <= 2)
            return box;
        QThread::msleep(100);
    }
    return box;
}

// Whether this test can take the keyboard and the pointer: nobody holds a grab.
bool nobodyGrabs(const XServer &server)
{
    Display *d = XOpenDisplay(server.display().toLocal8Bit().constData());
    if (!d)
        return false;
    const Window root = DefaultRootWindow(d);
    // A grab succeeds only when no other client holds one. Both grabs are released at once, so
    // this only probes that moment.
    const bool keyboard = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    const bool pointer = XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    XUngrabKeyboard(d, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    XCloseDisplay(d);
    return keyboard && pointer;
}
} // namespace

// A display mode drawn inside a host's window, started the way XScreenSaver
// and xsecurelock start their display modes ("-root" with XSCREENSAVER_WINDOW,
// "-window-id ID"): the window's size stands in for the screen's, the host
// keeps the input, and whatever ends it, the unload runs.
class TestE2eHosted : public QObject
{
    Q_OBJECT

private:
    // Keeps the generated clip available for the whole test case.
    testkit::Clips m_clips;
    QString m_green;
    soundtest::PrivatePulse m_pulse;
    // True only when the private sound server started. It gates every mute check.
    bool m_sound = false;

    void useGreen(ProgramRun &run)
    {
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("PictureTrails"), QStringLiteral("0"));
    }

    // Starts the program for `host` with one of the host switches.
    bool startIn(ProgramRun &run, const HostProcess &host, const QString &how)
    {
        const QString id = QString::number(host.window());
        // The same id in decimal and in 0x-prefixed hex, covering the forms the four switches are
        // tested with.
        const QString hex = QStringLiteral("0x") + QString::number(host.window(), 16);
        if (how == u"-window-id")
            return run.start({QStringLiteral("-window-id"), id});
        if (how == u"--window-id hex")
            return run.start({QStringLiteral("--window-id"), hex});
        // The -root and --root switches take the window from XSCREENSAVER_WINDOW instead: decimal
        // for --root, hex for -root.
        run.setEnvironment(QStringLiteral("XSCREENSAVER_WINDOW"), how == u"--root" ? id : hex);
        return run.start({how == u"--root" ? QStringLiteral("--root") : QStringLiteral("-root")});
    }

private slots:
    void initTestCase()
    {
        QString why;
        m_sound = m_pulse.start(&why);
        // A missing sound server only skips the mute checks, unless QUORLIX_TEST_PULSE=1 demands
        // one.
        if (!m_sound && qgetenv("QUORLIX_TEST_PULSE") == "1")
            QFAIL(qPrintable(QStringLiteral("the PulseAudio test server did not start: ") + why));
        if (!m_sound)
            qWarning("no sound server (%s): the mute state is not checked", qPrintable(why));
        // A 320x240 clip of solid lime at 25 frames a second, lasting 20 seconds.
        m_green = m_clips.make(QStringLiteral("green.mpg"), QStringLiteral("color=c=lime:s=320x240:r=25:d=20"), 20);
        QVERIFY(!m_green.isEmpty());
    }

    void drawsInsideTheHostsWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QSize>("hostSize");
        QTest::addColumn<QString>("modeKey"); // empty: the stationary screen
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("pictureAt"); // from the host's corner; -1, -1 anywhere inside
        QTest::newRow("-window-id, one fourth of the window")
            << "-window-id" << QSize(640, 480) << "OneFourthScreenDisplayMode" << QSize(320, 240) << QPoint(-1, -1);
        QTest::newRow("--window-id in hex, one sixteenth of the window")
            << "--window-id hex" << QSize(640, 480) << "OneSixteenthScreenDisplayMode" << QSize(160, 120) << QPoint(-1, -1);
        QTest::newRow("-root, full screen is the whole window")
            << "-root" << QSize(640, 480) << "AbsoluteFullScreenDisplayMode" << QSize(640, 480) << QPoint(0, 0);
        // With no display mode set, the stationary 640x480 picture in an 800x600 host must sit
        // 50,50 from the host's corner.
        QTest::newRow("--root, stationary at the 800x600 row's place")
            << "--root" << QSize(800, 600) << "" << QSize(640, 480) << QPoint(50, 50);
    }
    void drawsInsideTheHostsWindow()
    {
        QFETCH(QString, how);
        QFETCH(QSize, hostSize);
        QFETCH(QString, modeKey);
        QFETCH(QSize, picture);
        QFETCH(QPoint, pictureAt);
        // Each row gets its own 1024x768 server, so runs share no windows or state.
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        HostProcess host;
        QVERIFY(host.start(server.display(), hostSize, HostAt));
        MapWatch watch(server);
        ProgramRun run(server);
        useGreen(run);
        if (modeKey.isEmpty())
            run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        else
            run.setSetting(modeKey, QStringLiteral("True"));
        QVERIFY(startIn(run, host, how));
        const QRect box = waitForBox(server, picture, 15000);
        // The file name comes from the row tag up to its first comma, with spaces removed: "-root,
        // full screen…" gives "hosted--root".
        server.saveScreenshot(QStringLiteral("hosted-") + QString(QTest::currentDataTag()).section(u',', 0, 0).remove(u' '));
        QVERIFY2(std::abs(box.width() - picture.width()) <= 2 && std::abs(box.height() - picture.height()) <= 2,
                 qPrintable(QStringLiteral("the picture is %1x%2").arg(box.width()).arg(box.height())));
        const QRect hostRect(HostAt, hostSize);
        QVERIFY2(hostRect.contains(box), qPrintable(QStringLiteral("the picture at %1,%2 leaves the window")
                                                         .arg(box.x()).arg(box.y())));
        if (pictureAt != QPoint(-1, -1))
            QCOMPARE(box.topLeft() - HostAt, pictureAt);
        // The form covers the host's window: none of the host's magenta shows.
        const QImage shot = server.screenshot();
        // Cropping to the host rectangle confines the magenta search to the window. An empty box
        // means no magenta pixel was found.
        QCOMPARE(boxOf(shot.copy(hostRect), Magenta), QRect());
        // Nothing of the program's stands outside the window.
        QCOMPARE(watch.mapped(), QStringList());
        QVERIFY(run.running());
    }

    void theHostOwnsTheInput()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        HostProcess host;
        QVERIFY(host.start(server.display(), QSize(640, 480), HostAt));
        ProgramRun run(server);
        useGreen(run);
        run.setSetting(QStringLiteral("MouseSensitivity"), QStringLiteral("1"));
        QVERIFY(startIn(run, host, QStringLiteral("-window-id")));
        // A valid box shows the one-fourth picture came up before any input is sent.
        QVERIFY(waitForBox(server, QSize(320, 240), 15000).isValid());
        QVERIFY2(nobodyGrabs(server), "the program holds a grab");
        // Movement, a click and a key over the window end nothing.
        for (int x = 100; x <= 400; x += 60)
            QVERIFY(server.xdotool({QStringLiteral("mousemove"), QString::number(x), QStringLiteral("200")}));
        QVERIFY(server.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY(server.xdotool({QStringLiteral("key"), QStringLiteral("a")}));
        // Leaves a second for the input to take effect before checking that the program still
        // runs.
        QThread::msleep(1000);
        QVERIFY2(run.running(), "input ended the display mode inside the host's window");
    }

    void rootWithoutTheVariableDrawsOnTheRootWindow()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        useGreen(run);
        run.setSetting(QStringLiteral("OneFourthScreenDisplayMode"), QStringLiteral("True"));
        QVERIFY(run.start({QStringLiteral("-root")}));
        // Without the variable, -root draws on the whole 1024x768 root window, so one fourth is
        // 512x384.
        const QRect box = waitForBox(server, QSize(512, 384), 15000);
        server.saveScreenshot(QStringLiteral("hosted-root-window"));
        QVERIFY2(box.isValid(), "no picture on the root window");
        QVERIFY2(nobodyGrabs(server), "the program holds a grab");
        QVERIFY(server.xdotool({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("600"),
                                QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY(server.xdotool({QStringLiteral("key"), QStringLiteral("a")}));
        QThread::msleep(1000);
        QVERIFY2(run.running(), "input ended the display mode on the root window");
        // Ending it explicitly checks that a SIGTERM on the root window also exits with code 0.
        QCOMPARE(::kill(pid_t(run.pid()), SIGTERM), 0);
        QVERIFY(run.waitForExit(5000));
        QCOMPARE(run.exitCode(), 0);
    }

    void endsThroughItsUnload_data()
    {
        QTest::addColumn<QString>("end"); // a signal's name, or "destroy"
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGINT") << "SIGINT";
        QTest::newRow("SIGHUP") << "SIGHUP";
        QTest::newRow("the window destroyed") << "destroy";
    }
    void endsThroughItsUnload()
    {
        QFETCH(QString, end);
        // Unmuting first ensures that a muted sink afterwards is the program's own doing.
        if (m_sound)
            QVERIFY(m_pulse.pactl().setSinkMuted(false));
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        HostProcess host;
        QVERIFY(host.start(server.display(), QSize(640, 480), HostAt));
        ProgramRun run(server);
        if (m_sound)
            run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), m_pulse.runtimeDir());
        useGreen(run);
        run.setSetting(QStringLiteral("OneFourthScreenDisplayMode"), QStringLiteral("True"));
        run.setSetting(QStringLiteral("MovingMovieSpeed"), QStringLiteral("10"));
        run.setSetting(QStringLiteral("ScreensaverSoundMutePreference"), QStringLiteral("1"));
        QVERIFY(startIn(run, host, QStringLiteral("-root")));
        QVERIFY(waitForBox(server, QSize(320, 240), 15000).isValid());
        if (m_sound)
            QTRY_VERIFY_WITH_TIMEOUT(m_pulse.pactl().sinkMuted(), 5000);
        // Let the window travel away from where it started.
        QThread::msleep(1500);

        if (end == u"destroy") {
            QVERIFY(host.destroy());
        } else {
            // Any name other than SIGTERM or SIGINT falls through to SIGHUP.
            const int number = end == u"SIGTERM" ? SIGTERM : end == u"SIGINT" ? SIGINT : SIGHUP;
            QCOMPARE(::kill(pid_t(run.pid()), number), 0);
        }
        QVERIFY2(run.waitForExit(5000), "the program did not end");
        QCOMPARE(run.exitCode(), 0); // -1: killed, nothing put back
        const float top = run.setting(QStringLiteral("AMoviePositionTopWhenClosedFourth")).toFloat();
        const float left = run.setting(QStringLiteral("AMoviePositionLeftWhenClosedFourth")).toFloat();
        // The stored corner must lie beyond 40 left and 20 top. This holds only if the window
        // moved and the program saved its place on the way out.
        QVERIFY2(top > 20 && left > 40, qPrintable(QStringLiteral("stored %1,%2").arg(left).arg(top)));
        // The window's place in the host's window, which is the screen here.
        QVERIFY2(top <= 480 && left <= 640, qPrintable(QStringLiteral("stored %1,%2").arg(left).arg(top)));
        if (m_sound)
            QVERIFY2(!m_pulse.pactl().sinkMuted(), "the screen saver's mute stayed after it ended");
    }

    void noWindowToDrawInEndsAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("xscreensaverWindow");
        QTest::newRow("-window-id of no window") << QStringList{QStringLiteral("-window-id"), QStringLiteral("0x5f5e0ff")} << "";
        QTest::newRow("-window-id without an id") << QStringList{QStringLiteral("-window-id")} << "";
        QTest::newRow("-root, XSCREENSAVER_WINDOW names none") << QStringList{QStringLiteral("-root")} << "99999999";
    }
    // Each row offers no usable window, so the program must exit with code 0 within 10 s and map
    // nothing.
    void noWindowToDrawInEndsAtOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, xscreensaverWindow);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        MapWatch watch(server);
        ProgramRun run(server);
        useGreen(run);
        // An empty value leaves XSCREENSAVER_WINDOW unset rather than set to an empty string.
        if (!xscreensaverWindow.isEmpty())
            run.setEnvironment(QStringLiteral("XSCREENSAVER_WINDOW"), xscreensaverWindow);
        QVERIFY(run.start(arguments));
        QVERIFY2(run.waitForExit(10000), "the program did not end");
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(watch.mapped(), QStringList());
    }

    // Stops the sound server that initTestCase started.
    void cleanupTestCase() { m_pulse.stop(); }
};

QTEST_GUILESS_MAIN(TestE2eHosted)
#include "tst_e2e_hosted.moc"
