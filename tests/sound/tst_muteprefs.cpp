/*
 * Tests the screen saver's mute routines against a private sound server. SaveSystemMutePreference
 * records the sink's mute state under SystemSoundMutePreference, ApplyScreensaverMutePreference
 * mutes or unmutes per ScreensaverSoundMutePreference, and RestoreSystemMutePreference sets the
 * sink back from the saved value. Cases call them in that order and poll with QTRY, because their
 * effects reach the server and the settings later. SharedVolume() is the single object behind all
 * three routines, and finishPending drains its queued work between cases. NoMixer runs in a child
 * process without any server.
 */
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "sound/cvolume.h"
#include "sound/muteprefs.h"
#include "soundtestsupport.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The preference that decides muting during a run.
const QString ScreensaverKey = QStringLiteral("ScreensaverSoundMutePreference");
// The system's mute state, saved at load and read back at unload.
const QString SystemKey = QStringLiteral("SystemSoundMutePreference");

void store(const QString &key, const QString &value)
{
    SaveSetting(settings::Application, settings::Section, key, value);
}

QString stored(const QString &key)
{
    return GetSetting(settings::Application, settings::Section, key, QStringLiteral("<missing>"));
}

void forgetSettings()
{
    // Drops every stored setting, both keys included.
    QFile::remove(settingsFilePath(settings::Application));
}

} // namespace

// A run of the screen saver as the playback screens make it: save the
// system's mute state and apply the preference at load, restore at unload.
class TestMutePrefs : public QObject
{
    Q_OBJECT

    soundtest::PrivatePulse m_pulse;
    testkit::Sandbox m_sandbox;
    QTemporaryDir m_noServer;

    soundtest::Pactl pactl() const { return m_pulse.pactl(); }

private slots:
    void initTestCase()
    {
        QUORLIX_START_PULSE(m_pulse);
        soundtest::useForThisProcess(m_pulse);
    }

    void init()
    {
        forgetSettings();
        QVERIFY(pactl().setSinkMuted(false));
        // Nothing of an earlier case still on its way to the server.
        QVERIFY(SharedVolume().finishPending(10s));
    }

    void cleanupTestCase() { m_pulse.stop(); }

    void runOfTheScreenSaver_data()
    {
        QTest::addColumn<bool>("systemMuted");
        QTest::addColumn<QString>("preference"); // empty: never stored
        QTest::addColumn<QString>("savedState");
        QTest::addColumn<bool>("mutedDuringRun");
        // Each row gives the sink's mute state before, the stored preference, the expected saved
        // state, and whether the sink is muted during the run. Only preferences read as 1 ("1",
        // "1.4") mute; every other value unmutes, including one never stored.
        QTest::newRow("muted system, preference 0") << true << QStringLiteral("0") << QStringLiteral("1") << false;
        QTest::newRow("sound on, preference 1") << false << QStringLiteral("1") << QStringLiteral("0") << true;
        QTest::newRow("preference never stored") << true << QString() << QStringLiteral("1") << false;
        QTest::newRow("preference abc unmutes") << true << QStringLiteral("abc") << QStringLiteral("1") << false;
        QTest::newRow("preference 70000 overflows, unmutes") << false << QStringLiteral("70000") << QStringLiteral("0")
                                                              << false;
        QTest::newRow("preference 1.4 reads as 1") << false << QStringLiteral("1.4") << QStringLiteral("0") << true;
        QTest::newRow("preference -1 is not 1") << false << QStringLiteral("-1") << QStringLiteral("0") << false;
    }

    void runOfTheScreenSaver()
    {
        QFETCH(bool, systemMuted);
        QFETCH(QString, preference);
        QFETCH(QString, savedState);
        QFETCH(bool, mutedDuringRun);
        QVERIFY(pactl().setSinkMuted(systemMuted));
        if (!preference.isNull())
            store(ScreensaverKey, preference);

        SaveSystemMutePreference();
        ApplyScreensaverMutePreference();
        // Polled because the state is saved once the server answers.
        QTRY_COMPARE(stored(SystemKey), savedState);
        QTRY_COMPARE(pactl().sinkMuted(), mutedDuringRun);

        RestoreSystemMutePreference();
        // Restore brings back the sink's state from before the run.
        QTRY_COMPARE(pactl().sinkMuted(), systemMuted);
        // The preference itself is only read.
        QCOMPARE(stored(ScreensaverKey), preference.isNull() ? QStringLiteral("<missing>") : preference);
    }

    void restoreReadsTheSavedStateAsABoolean_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("mutedAfter");
        // The saved value is read as a boolean: "1", "True" and "-1" mute, while "0", junk and a
        // missing key unmute.
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("-1") << QStringLiteral("-1") << true;
        QTest::newRow("junk unmutes") << QStringLiteral("junk") << false;
        QTest::newRow("never saved unmutes") << QString() << false;
    }

    void restoreReadsTheSavedStateAsABoolean()
    {
        QFETCH(QString, saved);
        QFETCH(bool, mutedAfter);
        // The sink starts in the opposite state so the restore's effect can be seen.
        QVERIFY(pactl().setSinkMuted(!mutedAfter));
        if (!saved.isNull())
            store(SystemKey, saved);
        RestoreSystemMutePreference();
        QTRY_COMPARE(pactl().sinkMuted(), mutedAfter);
    }

    void stateIsSavedBeforeThePreferenceAppliesEvenWhenTheServerIsLate()
    {
        QVERIFY(pactl().setSinkMuted(true));
        store(ScreensaverKey, QStringLiteral("0"));
        // The guard resumes the server even when a check fails partway, so later cases still have
        // one.
        auto thaw = qScopeGuard([this] { m_pulse.resume(); });
        QVERIFY(m_pulse.suspend());
        SaveSystemMutePreference();
        ApplyScreensaverMutePreference();
        // While the server is suspended, nothing has been saved yet.
        QCOMPARE(stored(SystemKey), QStringLiteral("<missing>"));
        QVERIFY(m_pulse.resume());
        // The system was muted before the preference unmuted it.
        QTRY_COMPARE(stored(SystemKey), QStringLiteral("1"));
        QTRY_VERIFY(!pactl().sinkMuted());
        RestoreSystemMutePreference();
        // Restore returns the sink to the muted state saved first.
        QTRY_VERIFY(pactl().sinkMuted());
    }

    void routinesShareOneInstance()
    {
        // Every call returns the same object.
        QCOMPARE(&SharedVolume(), &SharedVolume());
        const qint64 pid = QCoreApplication::applicationPid();
        SaveSystemMutePreference();
        ApplyScreensaverMutePreference();
        RestoreSystemMutePreference();
        QVERIFY(SharedVolume().finishPending(10s));
        // All three routines go through one client of this process.
        QCOMPARE(pactl().clientsOf(pid), 1);
    }

    void withoutAnyMixer()
    {
        // Reruns this executable as a child in the "nomixer" scenario, with no sound server and
        // the sandboxed config home.
        const soundtest::ChildRun run = soundtest::runScenario(
            QStringLiteral("nomixer"), soundtest::withoutSoundServer(m_noServer.path(), m_sandbox.configHome()));
        QVERIFY2(run.passed(), qPrintable(run.output));
    }
};

// Run as a child without any sound server: the reads give False, the writes
// have no effect, and nothing fails.
class NoMixer : public QObject
{
    Q_OBJECT

private slots:
    void init() { forgetSettings(); }

    void saveStoresZero()
    {
        // "1" is stored first so that saving "0" visibly overwrites it.
        store(SystemKey, QStringLiteral("1"));
        SaveSystemMutePreference();
        QTRY_COMPARE(stored(SystemKey), QStringLiteral("0"));
    }

    void applyAndRestoreChangeNothing()
    {
        store(ScreensaverKey, QStringLiteral("1"));
        store(SystemKey, QStringLiteral("1"));
        ApplyScreensaverMutePreference();
        RestoreSystemMutePreference();
        QVERIFY(SharedVolume().finishPending(10s));
        // Without a mixer, the mute read reports false.
        QCOMPARE(SharedVolume().VolumeMute(), false);
        // Apply and restore leave the saved state untouched.
        QCOMPARE(stored(SystemKey), QStringLiteral("1"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The child started by withoutAnyMixer takes this branch.
    if (soundtest::scenario() == QLatin1String("nomixer")) {
        NoMixer test;
        return QTest::qExec(&test, argc, argv);
    }
    TestMutePrefs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_muteprefs.moc"
