/*
 * Tests the cVolume mixer wrapper against a private PulseAudio server whose only output is a null
 * sink, comparing what the class reads and writes with what pactl sees. main() picks one of three
 * test classes by the scenario variable. The parent runs TestCVolume, which starts the server,
 * points this process at it, and launches the other two classes as children of itself in changed
 * environments. NoMixer checks the class with no sound server at all, and RemappedMixer with an
 * ALSA configuration that moves the master volume to the PCM element. The LineMembers table lets
 * one test run the same checks over all six lines.
 */
#include "sound/cvolume.h"
#include "soundtestsupport.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <array>

using namespace std::chrono_literals;

namespace {

// The members that serve one line, so that a table of lines can drive a test.
struct LineMembers
{
    // Row label, used as the data tag.
    const char *name;
    // Pointers to cVolume's getters and setters for this line, called as volume.*m.member.
    std::int32_t (cVolume::*min)() const;
    std::int32_t (cVolume::*max)() const;
    std::int32_t (cVolume::*level)() const;
    void (cVolume::*setLevel)(std::int32_t);
    bool (cVolume::*mute)() const;
    void (cVolume::*setMute)(bool);
};

// Row 0 is the speakers, which the null sink provides. The other five are lines the default device
// lacks, which is why that test starts from index 1.
const std::array<LineMembers, 6> Lines{{
    {"speakers", &cVolume::VolumeMin, &cVolume::VolumeMax, &cVolume::VolumeLevel, &cVolume::setVolumeLevel,
     &cVolume::VolumeMute, &cVolume::setVolumeMute},
    {"microphone", &cVolume::MicMin, &cVolume::MicMax, &cVolume::MicLevel, &cVolume::setMicLevel,
     &cVolume::MuteMicrophone, &cVolume::setMuteMicrophone},
    {"line input", &cVolume::LineMin, &cVolume::LineMax, &cVolume::LineLevel, &cVolume::setLineLevel,
     &cVolume::LineMute, &cVolume::setLineMute},
    {"compact disc", &cVolume::CDMin, &cVolume::CDMax, &cVolume::CDLevel, &cVolume::setCDLevel,
     &cVolume::CompactDiscMute, &cVolume::setCompactDiscMute},
    {"synthesizer", &cVolume::SynMin, &cVolume::SynMax, &cVolume::SynLevel, &cVolume::setSynLevel,
     &cVolume::SynthesizerMute, &cVolume::setSynthesizerMute},
    {"wave output", &cVolume::WaveMin, &cVolume::WaveMax, &cVolume::WaveLevel, &cVolume::setWaveLevel,
     &cVolume::WaveMute, &cVolume::setWaveMute},
}};

// The sound server's full volume, the top of its mixer range.
constexpr int FullVolume = 65536;

// Instances that check values wait for a fresh answer however busy the
// machine is; those that meet a hanging server keep the usual short wait.
constexpr std::chrono::milliseconds Patient = 10s;

} // namespace

// Against a real sound server: what the class writes shows in the server,
// and what another program changes, the class reads.
class TestCVolume : public QObject
{
    Q_OBJECT

    soundtest::PrivatePulse m_pulse;
    // Supplies the configuration folder for the child that runs with no sound server.
    testkit::Sandbox m_sandbox;
    // An empty runtime folder, with no server socket, handed to the nomixer child.
    QTemporaryDir m_noServer;

    // A fresh Pactl on each call, carrying the private server's environment, so checks never reach
    // the user's own server.
    soundtest::Pactl pactl() const { return m_pulse.pactl(); }

private slots:
    // Starts the server or fails or skips the whole class. Only then is this process pointed at
    // it, before any cVolume opens a mixer.
    void initTestCase()
    {
        QUORLIX_START_PULSE(m_pulse);
        soundtest::useForThisProcess(m_pulse);
    }

    // The server lives for the whole class and tests change it, so each test starts from full
    // volume and unmuted.
    void init()
    {
        QVERIFY(pactl().setSinkVolume(FullVolume));
        QVERIFY(pactl().setSinkMuted(false));
    }

    void cleanupTestCase() { m_pulse.stop(); }

    // The range must already be known when a construction with the long wait returns, and the
    // server must have answered by then.
    void masterRangeIsFoundAtCreation()
    {
        cVolume volume(Patient);
        QCOMPARE(volume.VolumeMin(), 0);
        QCOMPARE(volume.VolumeMax(), FullVolume);
        QVERIFY(volume.hasAnswered());
    }

    // Covers both ends of the range, a quarter, and an odd value that must survive unchanged in
    // both directions.
    void volumeWrittenShowsInTheServer_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("bottom") << 0;
        QTest::newRow("a quarter") << 16384;
        QTest::newRow("odd value") << 40001;
        QTest::newRow("top") << FullVolume;
    }

    void volumeWrittenShowsInTheServer()
    {
        QFETCH(int, level);
        // Moves the sink away from the target first (1000 for the top row, full volume otherwise),
        // so a write that never lands cannot pass by luck.
        QVERIFY(pactl().setSinkVolume(level == FullVolume ? 1000 : FullVolume));
        cVolume volume(Patient);
        volume.setVolumeLevel(level);
        // Waits for the queued requests to reach the server before pactl checks it.
        QVERIFY(volume.finishPending(10s));
        QCOMPARE(pactl().sinkVolume(), level);
        QCOMPARE(volume.VolumeLevel(), level);
    }

    // Reuses the same four levels.
    void volumeChangedElsewhereIsSeenAtTheNextRead_data() { volumeWrittenShowsInTheServer_data(); }

    void volumeChangedElsewhereIsSeenAtTheNextRead()
    {
        QFETCH(int, level);
        cVolume volume(Patient);
        // The first read sees init()'s full volume. The second must ask the server again rather
        // than answer from what it saw before.
        QCOMPARE(volume.VolumeLevel(), FullVolume);
        QVERIFY(pactl().setSinkVolume(level));
        QCOMPARE(volume.VolumeLevel(), level);
    }

    // -5 and 70000 lie outside 0..65536 and must be clamped to the nearer end.
    void levelIsHeldWithinTheRange_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("expected");
        QTest::newRow("below the minimum") << -5 << 0;
        QTest::newRow("above the maximum") << 70000 << FullVolume;
    }

    void levelIsHeldWithinTheRange()
    {
        QFETCH(int, written);
        QFETCH(int, expected);
        // 30000 differs from both expected results, so only a clamped write can pass.
        QVERIFY(pactl().setSinkVolume(30000));
        cVolume volume(Patient);
        volume.setVolumeLevel(written);
        QVERIFY(volume.finishPending(10s));
        QCOMPARE(pactl().sinkVolume(), expected);
    }

    // Sets and then clears mute, checking both the server and the class after each step.
    void muteWrittenShowsInTheServer()
    {
        cVolume volume(Patient);
        volume.setVolumeMute(true);
        QVERIFY(volume.finishPending(10s));
        QVERIFY(pactl().sinkMuted());
        QCOMPARE(volume.VolumeMute(), true);
        volume.setVolumeMute(false);
        QVERIFY(volume.finishPending(10s));
        QVERIFY(!pactl().sinkMuted());
        QCOMPARE(volume.VolumeMute(), false);
    }

    // Each outside change must show at the very next read, with no waiting.
    void muteChangedElsewhereIsSeenAtTheNextRead()
    {
        cVolume volume(Patient);
        QCOMPARE(volume.VolumeMute(), false);
        QVERIFY(pactl().setSinkMuted(true));
        QCOMPARE(volume.VolumeMute(), true);
        QVERIFY(pactl().setSinkMuted(false));
        QCOMPARE(volume.VolumeMute(), false);
    }

    void writeAfterAnOutsideChangeStillLands()
    {
        // The instance last saw 30000 and unmuted; another program changes
        // both; writing the old values again must reach the server.
        cVolume volume(Patient);
        volume.setVolumeLevel(30000);
        volume.setVolumeMute(false);
        QVERIFY(volume.finishPending(10s));
        QVERIFY(pactl().setSinkVolume(50000));
        QVERIFY(pactl().setSinkMuted(true));
        // The same values as before. A class that skipped writes equal to its last known state
        // would leave 50000 and muted in place.
        volume.setVolumeLevel(30000);
        volume.setVolumeMute(false);
        QVERIFY(volume.finishPending(10s));
        QCOMPARE(pactl().sinkVolume(), 30000);
        QVERIFY(!pactl().sinkMuted());
    }

    // Skips row 0, the speakers, which the null sink does provide.
    void linesTheDeviceLacksReadZeroAndIgnoreWrites_data()
    {
        QTest::addColumn<int>("line");
        for (int i = 1; i < int(Lines.size()); ++i)
            QTest::newRow(Lines[i].name) << i;
    }

    // A missing line reports a 0..0 range, level 0 and unmuted. Its writes change neither its own
    // reads nor the sink, which stays at init()'s full volume and unmuted.
    void linesTheDeviceLacksReadZeroAndIgnoreWrites()
    {
        QFETCH(int, line);
        const LineMembers &m = Lines[line];
        cVolume volume(Patient);
        QCOMPARE((volume.*m.min)(), 0);
        QCOMPARE((volume.*m.max)(), 0);
        QCOMPARE((volume.*m.level)(), 0);
        QCOMPARE((volume.*m.mute)(), false);
        (volume.*m.setLevel)(1234);
        (volume.*m.setMute)(true);
        QVERIFY(volume.finishPending(10s));
        QCOMPARE((volume.*m.level)(), 0);
        QCOMPARE((volume.*m.mute)(), false);
        QCOMPARE(pactl().sinkVolume(), FullVolume);
        QVERIFY(!pactl().sinkMuted());
    }

    // Meter ranges are fixed at 0..32767. The first reads come before the tone. The tone must then
    // push both meters above 15000 within 15 seconds, and both must fall back to 0 once it stops.
    void metersFollowWhatIsPlayed()
    {
        cVolume volume(Patient);
        QCOMPARE(volume.MinVolumeMeterOutput(), 0);
        QCOMPARE(volume.MaxVolumeMeterOutput(), 32767);
        QCOMPARE(volume.MinVolumeMeterInput(), 0);
        QCOMPARE(volume.MaxVolumeMeterInput(), 32767);
        volume.CurrentVolumeMeterOutput();
        volume.CurrentVolumeMeterInput();
        // Stops the 20-second tone even when a check fails early.
        auto stopTone = qScopeGuard([this] { m_pulse.stopTone(); });
        QVERIFY(m_pulse.playTone(20));
        // Tone at 20000 of 32767. The input is the server's default source,
        // which with nothing else attached is the monitor of the null sink.
        QTRY_VERIFY_WITH_TIMEOUT(volume.CurrentVolumeMeterOutput() > 15000, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(volume.CurrentVolumeMeterInput() > 15000, 15000);
        QVERIFY(volume.CurrentVolumeMeterOutput() <= volume.MaxVolumeMeterOutput());
        m_pulse.stopTone();
        QTRY_COMPARE_WITH_TIMEOUT(volume.CurrentVolumeMeterOutput(), 0, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(volume.CurrentVolumeMeterInput(), 0, 15000);
    }

    // The count is by this process's id, so the first wait lets streams from earlier tests go.
    // Several input reads, before and after pending work finishes, must keep exactly one recording
    // stream, which must disappear once the instance is destroyed.
    void inputCaptureOpensOnceAndStopsWithTheInstance()
    {
        const qint64 pid = QCoreApplication::applicationPid();
        QTRY_COMPARE(pactl().recordingsOf(pid), 0);
        {
            cVolume volume(Patient);
            volume.CurrentVolumeMeterInput();
            volume.CurrentVolumeMeterInput();
            QVERIFY(volume.finishPending(10s));
            QCOMPARE(pactl().recordingsOf(pid), 1);
            volume.CurrentVolumeMeterInput();
            QVERIFY(volume.finishPending(10s));
            QCOMPARE(pactl().recordingsOf(pid), 1);
        }
        QTRY_COMPARE(pactl().recordingsOf(pid), 0);
    }

    // Two live instances must show as two clients of this process, and both must be gone after
    // their scope ends.
    void instanceReleasesTheMixerWhenItEnds()
    {
        const qint64 pid = QCoreApplication::applicationPid();
        QTRY_COMPARE(pactl().clientsOf(pid), 0);
        {
            cVolume first(Patient);
            cVolume second(Patient);
            QCOMPARE(first.VolumeMax(), FullVolume);
            QCOMPARE(second.VolumeMax(), FullVolume);
            // Every instance opens the mixer for itself.
            QCOMPARE(pactl().clientsOf(pid), 2);
        }
        QTRY_COMPARE(pactl().clientsOf(pid), 0);
    }

    // Uses the default, short wait. After one write lands, the server is frozen. Reads must then
    // return the last known value or the value just written, and the range stays as learned
    // before.
    void callsReturnWhileTheServerHangs()
    {
        cVolume volume;
        QVERIFY(volume.finishPending(10s));
        volume.setVolumeLevel(30000);
        QVERIFY(volume.finishPending(10s));
        QCOMPARE(pactl().sinkVolume(), 30000);
        // Thaws the server even when a check fails, so later tests and stop() meet a running
        // server.
        auto thaw = qScopeGuard([this] { m_pulse.resume(); });
        QVERIFY(m_pulse.suspend());

        // Each call comes back, with the last value known.
        QCOMPARE(volume.VolumeLevel(), 30000);
        QCOMPARE(volume.VolumeMute(), false);
        volume.setVolumeLevel(20000);
        QCOMPARE(volume.VolumeLevel(), 20000);
        QCOMPARE(volume.VolumeMax(), FullVolume);
        volume.CurrentVolumeMeterInput();
        {
            // An instance made and ended while the server hangs.
            cVolume during;
            // With no answer yet, a new instance reports a zero range and level.
            QCOMPARE(during.VolumeMax(), 0);
            QCOMPARE(during.VolumeLevel(), 0);
            QVERIFY(!during.hasAnswered());
            during.setVolumeMute(true);
        }

        QVERIFY(m_pulse.resume());
        // What was asked during the hang lands once the server answers, in
        // order, even for the instance that has ended since.
        QVERIFY(volume.finishPending(15s));
        QCOMPARE(pactl().sinkVolume(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pactl().sinkMuted(), 15000);
    }

    // Mute is on before the instance starts, so the callback's answer shows whether the read ran
    // before or after the later unmute.
    void lateMuteAnswerKeepsItsPlaceInTheOrder()
    {
        QVERIFY(pactl().setSinkMuted(true));
        cVolume volume;
        QVERIFY(volume.finishPending(10s));
        auto thaw = qScopeGuard([this] { m_pulse.resume(); });
        QVERIFY(m_pulse.suspend());
        int answers = 0;
        bool answer = false;
        volume.readVolumeMute([&](bool muted) {
            ++answers;
            answer = muted;
        });
        QCOMPARE(answers, 0);
        volume.setVolumeMute(false);
        QVERIFY(m_pulse.resume());
        QTRY_COMPARE(answers, 1);
        // The state before the write that was asked after the read.
        QCOMPARE(answer, true);
        QTRY_VERIFY(!pactl().sinkMuted());
        // A short wait then shows that the callback does not fire a second time.
        QTest::qWait(50);
        QCOMPARE(answers, 1);
    }

    // Twenty writes from 1000 to 20000, with reads between them, pile up while the server is
    // frozen. Each read returns the level just written. After the thaw, the last write (25000,
    // unmuted) must be the server's state, and the mute read placed between the two mute writes
    // must report true.
    void requestsPiledUpInAHangKeepTheirMeaning()
    {
        cVolume volume;
        QVERIFY(volume.finishPending(10s));
        auto thaw = qScopeGuard([this] { m_pulse.resume(); });
        QVERIFY(m_pulse.suspend());
        for (int level = 1000; level <= 20000; level += 1000) {
            volume.setVolumeLevel(level);
            volume.VolumeLevel();
        }
        volume.setVolumeMute(true);
        bool answer = false;
        int answers = 0;
        volume.readVolumeMute([&](bool muted) {
            ++answers;
            answer = muted;
        });
        volume.setVolumeMute(false);
        volume.setVolumeLevel(25000);
        QCOMPARE(volume.VolumeLevel(), 25000);
        QVERIFY(m_pulse.resume());
        QVERIFY(volume.finishPending(15s));
        QCOMPARE(pactl().sinkVolume(), 25000);
        QVERIFY(!pactl().sinkMuted());
        // The read saw the mute written before it, not the one after.
        QTRY_COMPARE(answers, 1);
        QCOMPARE(answer, true);
    }

    // Called before any answer, whenAnswered waits and fires once after the server resumes. Called
    // after an answer, it runs at once, inside the call.
    void whenAnsweredCallsBackOnce()
    {
        auto thaw = qScopeGuard([this] { m_pulse.resume(); });
        QVERIFY(m_pulse.suspend());
        cVolume volume;
        int calls = 0;
        volume.whenAnswered([&] { ++calls; });
        QCOMPARE(calls, 0);
        QVERIFY(m_pulse.resume());
        QTRY_COMPARE(calls, 1);
        QCOMPARE(volume.VolumeMax(), FullVolume);
        volume.whenAnswered([&] { ++calls; });
        QCOMPARE(calls, 2);
    }

    // The remapped child uses this server's environment plus the ALSA configuration written here.
    // Its output becomes the failure message.
    void elementsLackingAVolumeOrASwitch()
    {
        QTemporaryDir config;
        QVERIFY(soundtest::writeRemappedMixerConfig(config.path()));
        QProcessEnvironment env = m_pulse.environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        const soundtest::ChildRun run = soundtest::runScenario(QStringLiteral("remapped"), env);
        QVERIFY2(run.passed(), qPrintable(run.output));
    }

    // The child gets no server socket and the sandbox's configuration folder. passed() also fails
    // on any skip inside the child.
    void withoutAnyMixer()
    {
        const soundtest::ChildRun run = soundtest::runScenario(
            QStringLiteral("nomixer"), soundtest::withoutSoundServer(m_noServer.path(), m_sandbox.configHome()));
        QVERIFY2(run.passed(), qPrintable(run.output));
    }
};

// Run as a child where ALSA's default device is not there at all.
class NoMixer : public QObject
{
    Q_OBJECT

private slots:
    // All six rows, the speakers included, since without a device none of the lines exists.
    void creationSucceedsAndEveryReadGivesZero_data()
    {
        QTest::addColumn<int>("line");
        for (int i = 0; i < int(Lines.size()); ++i)
            QTest::newRow(Lines[i].name) << i;
    }

    void creationSucceedsAndEveryReadGivesZero()
    {
        QFETCH(int, line);
        const LineMembers &m = Lines[line];
        cVolume volume(Patient);
        // Retries until the instance reports an answer, which here is news that the device is
        // absent.
        QTRY_VERIFY(volume.hasAnswered());
        QCOMPARE((volume.*m.min)(), 0);
        QCOMPARE((volume.*m.max)(), 0);
        QCOMPARE((volume.*m.level)(), 0);
        QCOMPARE((volume.*m.mute)(), false);
        (volume.*m.setLevel)(5000);
        (volume.*m.setMute)(true);
        QVERIFY(volume.finishPending(10s));
        QCOMPARE((volume.*m.level)(), 0);
        QCOMPARE((volume.*m.mute)(), false);
    }

    // The input meter is read twice, so a repeated attempt must also come back with zero.
    void metersReadZero()
    {
        cVolume volume(Patient);
        QCOMPARE(volume.CurrentVolumeMeterInput(), 0);
        QCOMPARE(volume.CurrentVolumeMeterInput(), 0);
        QCOMPARE(volume.CurrentVolumeMeterOutput(), 0);
        QCOMPARE(volume.MaxVolumeMeterInput(), 0);
        QCOMPARE(volume.MaxVolumeMeterOutput(), 0);
        QCOMPARE(volume.MinVolumeMeterInput(), 0);
        QCOMPARE(volume.MinVolumeMeterOutput(), 0);
    }

    // answer starts as true, so only a callback that reports false can pass.
    void muteAnswerIsFalse()
    {
        cVolume volume;
        int answers = 0;
        bool answer = true;
        volume.readVolumeMute([&](bool muted) {
            ++answers;
            answer = muted;
        });
        QTRY_COMPARE(answers, 1);
        QCOMPARE(answer, false);
    }
};

// Run as a child whose default device shows the server's volume as "PCM"
// and leaves "Master" with its switch alone.
class RemappedMixer : public QObject
{
    Q_OBJECT

    soundtest::Pactl m_pactl;

private slots:
    // A default Pactl uses the child's own environment, which the parent built from the private
    // server's, so it reaches that same server.
    void init()
    {
        QVERIFY(m_pactl.setSinkVolume(FullVolume));
        QVERIFY(m_pactl.setSinkMuted(false));
    }

    // With its volume moved away, Master has none. Its range is 0..0, its level 0, and a write
    // leaves the sink at full volume.
    void masterWithoutVolumeReadsZeroAndIgnoresLevels()
    {
        cVolume volume(Patient);
        QCOMPARE(volume.VolumeMin(), 0);
        QCOMPARE(volume.VolumeMax(), 0);
        QCOMPARE(volume.VolumeLevel(), 0);
        volume.setVolumeLevel(1234);
        QVERIFY(volume.finishPending(10s));
        QCOMPARE(m_pactl.sinkVolume(), FullVolume);
        QCOMPARE(volume.VolumeLevel(), 0);
    }

    // Master keeps its switch, so muting still reaches the sink.
    void masterSwitchStillMutes()
    {
        cVolume volume(Patient);
        volume.setVolumeMute(true);
        QVERIFY(volume.finishPending(10s));
        QVERIFY(m_pactl.sinkMuted());
        QCOMPARE(volume.VolumeMute(), true);
    }

    // The wave line is served by PCM, which has a volume but no switch. Its mute reads false and a
    // mute write changes nothing.
    void waveWithoutSwitchReadsFalseAndIgnoresMute()
    {
        cVolume volume(Patient);
        QCOMPARE(volume.WaveMute(), false);
        volume.setWaveMute(true);
        QVERIFY(volume.finishPending(10s));
        QVERIFY(!m_pactl.sinkMuted());
        QCOMPARE(volume.WaveMute(), false);
    }

    // Writing the wave level moves the sink, and an outside change to the sink is read back
    // through the wave line.
    void waveVolumeWorksBothWays()
    {
        cVolume volume(Patient);
        QCOMPARE(volume.WaveMax(), FullVolume);
        volume.setWaveLevel(30000);
        QVERIFY(volume.finishPending(10s));
        QCOMPARE(m_pactl.sinkVolume(), 30000);
        QVERIFY(m_pactl.setSinkVolume(40000));
        QCOMPARE(volume.WaveLevel(), 40000);
    }
};

// Chooses the test class by the scenario variable. The parent, where it is empty, runs
// TestCVolume, which starts the children. Each class gets the same command line.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString scenario = soundtest::scenario();
    if (scenario == QLatin1String("nomixer")) {
        NoMixer test;
        return QTest::qExec(&test, argc, argv);
    }
    if (scenario == QLatin1String("remapped")) {
        RemappedMixer test;
        return QTest::qExec(&test, argc, argv);
    }
    TestCVolume test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cvolume.moc"
