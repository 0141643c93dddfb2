#include "e2eharness.h"

#include <QProcess>
#include <QTest>
#include <QThread>

using namespace e2e;

namespace {
const QRgb Red = qRgb(255, 0, 0);

// The null sink's mute state as the sound server reports it.
QString sinkMute()
{
    QProcess p;
    p.start(QStringLiteral("pactl"), {QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@")});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool setSinkMute(bool mute)
{
    return QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"),
                                                       mute ? QStringLiteral("1") : QStringLiteral("0")})
        == 0;
}
} // namespace

// The screen saver's mute preference applied while it runs and the
// system's own state put back afterwards, against a real sound server.
class TestE2eMute : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_clips;
    QString m_red;

private slots:
    void initTestCase()
    {
        if (QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("info")}) != 0) {
            if (qEnvironmentVariable("QUORLIX_TEST_PULSE") == u"1")
                QFAIL("the test sound server was started but does not answer");
            QSKIP("no sound server: run the tests through ./test.sh");
        }
        m_red = makeClip(m_clips.path(), QStringLiteral("red.mpg"), QStringLiteral("color=c=red:s=320x240:r=25:d=3"), 3);
        QVERIFY(!m_red.isEmpty());
    }

    void preferenceDuringTheRunSystemStateAfter_data()
    {
        QTest::addColumn<bool>("systemMuted");
        QTest::addColumn<QString>("preference"); // empty: never stored
        QTest::addColumn<QString>("during");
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
        QVERIFY(setSinkMute(systemMuted));
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        if (!preference.isEmpty())
            run.setSetting(QStringLiteral("ScreensaverSoundMutePreference"), preference);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForPixel(server, 100, 100, Red, 15000));
        QTRY_COMPARE_WITH_TIMEOUT(sinkMute(), during, 5000);
        QCOMPARE(run.setting(QStringLiteral("SystemSoundMutePreference")), systemMuted ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(server.xdotool({"key", "a"}));
        QVERIFY(run.waitForExit(10000));
        QCOMPARE(sinkMute(), systemMuted ? QStringLiteral("Mute: yes") : QStringLiteral("Mute: no"));
    }

    void cleanupTestCase() { setSinkMute(false); }
};

QTEST_GUILESS_MAIN(TestE2eMute)
#include "tst_e2e_mute.moc"
