/*
 * Runs the screen saver against a private PulseAudio server and checks two things. While it runs,
 * the sink's mute follows the screen saver's mute preference. After it ends, the mute the system
 * had before the run is put back. Each row sets the system mute, starts the red clip, waits for
 * the mute during the run, reads back the system state the program recorded, and ends the run with
 * a key press. The server and the clip are made once in initTestCase and shared by every row.
 */
#include "e2eharness.h"
#include "soundtestsupport.h"

#include <QTest>
#include <QThread>

using namespace e2e;

namespace {
const QRgb Red = qRgb(255, 0, 0);
} // namespace

// The screen saver's mute preference applied while it runs and the
// system's own state put back afterwards, against a real sound server.
class TestE2eMute : public QObject
{
    Q_OBJECT

private:
    testkit::Clips m_clips;
    QString m_red;
    // A sound server of this test's own: other tests' runs never change its mute.
    soundtest::PrivatePulse m_pulse;

    QString sinkMute() const
    {
        // Mute is reported as text so that a failed comparison prints which state was seen.
        return m_pulse.pactl().sinkMuted() ? QStringLiteral("Mute: yes") : QStringLiteral("Mute: no");
    }
    // Returns whether pactl succeeded in setting the mute.
    bool setSinkMute(bool mute) const { return m_pulse.pactl().setSinkMuted(mute); }

private slots:
    void initTestCase()
    {
        QUORLIX_START_PULSE(m_pulse);
        m_red = m_clips.solid(QStringLiteral("red.mpg"), QStringLiteral("red"), 3);
        QVERIFY2(!m_red.isEmpty(), qPrintable(m_clips.error()));
    }

    void preferenceDuringTheRunSystemStateAfter_data()
    {
        // The mute the system has before the run, which must also be the mute left after it.
        QTest::addColumn<bool>("systemMuted");
        QTest::addColumn<QString>("preference"); // empty: never stored
        QTest::addColumn<QString>("during");
        // Rows: 0, a value never stored and the text abc all give sound during the run, whatever
        // the system had. 1 mutes even when the system had sound.
        QTest::newRow("muted system, preference 0") << true << "0" << "Mute: no";
        QTest::newRow("sound on, preference 1") << false << "1" << "Mute: yes";
        QTest::newRow("muted system, never stored") << true << "" << "Mute: no";
        QTest::newRow("preference abc unmutes") << true << "abc" << "Mute: no";
    }
    void preferenceDuringTheRunSystemStateAfter()
    {
        QFETCH(bool, systemMuted);
        QFETCH(QString, preference);
        QFETCH(QString, during);
        // Set before the program starts, so this is the state the program records and restores.
        QVERIFY(setSinkMute(systemMuted));
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        // XDG_RUNTIME_DIR points the program at the private server's runtime directory.
        run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), m_pulse.runtimeDir());
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        if (!preference.isEmpty())
            run.setSetting(QStringLiteral("ScreensaverSoundMutePreference"), preference);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForPixel(server, 100, 100, Red, 15000));
        // The program changes the mute asynchronously after the clip shows, so this is polled for
        // up to 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(sinkMute(), during, 5000);
        // The program stores the system's mute at start as "1" or "0" under
        // SystemSoundMutePreference.
        QCOMPARE(run.setting(QStringLiteral("SystemSoundMutePreference")), systemMuted ? QStringLiteral("1") : QStringLiteral("0"));
        // Without the password, any key ends the screen saver.
        QVERIFY(server.xdotool({"key", "a"}));
        QVERIFY(run.waitForExit(10000));
        // Checked right after exit, so the system mute has to be restored by the time the process
        // ends.
        QCOMPARE(sinkMute(), systemMuted ? QStringLiteral("Mute: yes") : QStringLiteral("Mute: no"));
    }

    void cleanupTestCase() { m_pulse.stop(); }
};

QTEST_GUILESS_MAIN(TestE2eMute)
#include "tst_e2e_mute.moc"
