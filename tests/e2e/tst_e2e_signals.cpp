/*
 * Ends the screen saver from outside with SIGTERM, SIGHUP or SIGINT in several display modes. It
 * checks that each signal runs the full unload: exit code 0, the window's place stored for modes
 * that keep one, and a private PulseAudio sink unmuted again after the screen saver muted it. Each
 * row starts the solid green clip, waits for the main form and for the green to show, lets a
 * floating window travel, then sends the signal. The sound server is optional: when it cannot
 * start, the mute checks are left out unless the environment demands sound.
 */
#include "e2eharness.h"
#include "soundtestsupport.h"

#include <QTest>
#include <QThread>

#include <csignal>

using namespace e2e;

namespace {
const QString MainForm = QStringLiteral("Screen Saver Main Form");
const QRgb Green = qRgb(0, 255, 0);

// The top left corner of the video window showing a solid green clip.
QPoint greenCorner(const QImage &shot)
{
    for (int y = 0; y < shot.height(); y += 2) {
        // Each scan line is read as 32-bit QRgb values, so the screenshot has to be in a 32-bit
        // pixel format.
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        // Every second row and column is sampled, and the first near-green match, within a
        // tolerance of 40, is returned. The result is (-1, -1) when no green is found.
        for (int x = 0; x < shot.width(); x += 2) {
            if (near(line[x], Green, 40))
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}
} // namespace

// The screen saver ended from outside, as a screen locker, a logout or a
// terminal ends it: it goes through its whole unload, so the floating
// window's place is kept and the system's mute state put back.
class TestE2eSignals : public QObject
{
    Q_OBJECT

private:
    testkit::Clips m_clips;
    QString m_green;
    soundtest::PrivatePulse m_pulse;
    bool m_sound = false;

    bool sinkMuted() const { return m_pulse.pactl().sinkMuted(); }

private slots:
    void initTestCase()
    {
        QString why;
        // m_sound decides for the whole test case whether mute is set and checked.
        m_sound = m_pulse.start(&why);
        if (!m_sound && qgetenv("QUORLIX_TEST_PULSE") == "1")
            QFAIL(qPrintable(QStringLiteral("the PulseAudio test server did not start: ") + why));
        if (!m_sound)
            qWarning("no sound server (%s): the mute state is not checked", qPrintable(why));
        m_green = m_clips.solid(QStringLiteral("green.mpg"), QStringLiteral("lime"), 20);
        QVERIFY2(!m_green.isEmpty(), qPrintable(m_clips.error()));
    }

    void endedFromOutsideUnloadsTheScreen_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("modeKey"); // empty: the default floating screen
        QTest::addColumn<QString>("topKey");  // empty: a screen that keeps no place
        // Each mode stores its place under its own Top key, with a matching Left key. The
        // full-screen row gives no key because it keeps no place.
        QTest::newRow("SIGTERM, floating") << int(SIGTERM) << "" << "AMoviePositionTopWhenClosedFM";
        QTest::newRow("SIGHUP, one fourth") << int(SIGHUP) << "OneFourthScreenDisplayMode" << "AMoviePositionTopWhenClosedFourth";
        QTest::newRow("SIGINT, one sixteenth") << int(SIGINT) << "OneSixteenthScreenDisplayMode" << "AMoviePositionTopWhenClosed16th";
        QTest::newRow("SIGTERM, full screen") << int(SIGTERM) << "AbsoluteFullScreenDisplayMode" << "";
    }
    void endedFromOutsideUnloadsTheScreen()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, modeKey);
        QFETCH(QString, topKey);
        if (m_sound)
            QVERIFY(m_pulse.pactl().setSinkMuted(false));
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        if (m_sound)
            run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), m_pulse.runtimeDir());
        // With no mode key, the default floating screen runs.
        if (!modeKey.isEmpty())
            run.setSetting(modeKey, QStringLiteral("True"));
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("PictureTrails"), QStringLiteral("0"));
        // Speed 10 keeps a floating window moving, so its stored place differs from where it
        // started.
        run.setSetting(QStringLiteral("MovingMovieSpeed"), QStringLiteral("10"));
        // Preference 1 mutes the sink during the run.
        run.setSetting(QStringLiteral("ScreensaverSoundMutePreference"), QStringLiteral("1"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY2(server.waitForWindow(MainForm, 15000), "the screen did not come up");
        // Waits until green shows anywhere on the screen, meaning the video is up.
        QTRY_VERIFY_WITH_TIMEOUT(greenCorner(server.screenshot()).x() >= 0, 15000);
        if (m_sound)
            QTRY_VERIFY_WITH_TIMEOUT(sinkMuted(), 5000);
        // Let a floating window travel well away from where it started.
        QThread::msleep(1500);

        QCOMPARE(::kill(pid_t(run.pid()), signalNumber), 0);
        QVERIFY2(run.waitForExit(10000), "the signal did not end the program");
        QCOMPARE(run.exitCode(), 0); // -1: killed by the signal, nothing put back
        if (!topKey.isEmpty()) {
            QVERIFY2(run.hasSetting(topKey), "the window's place was not stored");
            // The Left key is the Top key with Top replaced by Left. For example,
            // AMoviePositionTopWhenClosedFM gives AMoviePositionLeftWhenClosedFM.
            const QString leftKey = QString(topKey).replace(QStringLiteral("Top"), QStringLiteral("Left"));
            const float top = run.setting(topKey).toFloat();
            const float left = run.setting(leftKey).toFloat();
            // A stored place above 20 and left of 40 shows a real place was written, not one at
            // the corner.
            QVERIFY2(top > 20 && left > 40, qPrintable(QStringLiteral("stored %1,%2").arg(left).arg(top)));
        }
        if (m_sound)
            QVERIFY2(!sinkMuted(), "the screen saver's mute stayed after it ended");
        // The main form has to be gone from the server, not just the process ended.
        QVERIFY(server.waitForNoWindow(MainForm, 5000));
    }

    void cleanupTestCase() { m_pulse.stop(); }
};

QTEST_GUILESS_MAIN(TestE2eSignals)
#include "tst_e2e_signals.moc"
