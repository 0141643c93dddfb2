/*
 * Exercises the startup module's platform routines on the offscreen platform: the screen size text
 * and twips per pixel against values given in the environment, registry values read as text, the
 * platform id with and without XSCREENSAVER_WINDOW, and the single-instance check that uses a lock
 * file when there is no X display. The lock test starts this same executable again with
 * QUORLIX_LOCK_PROBE set, so lockProbe runs in a child while the parent holds the lock. A custom
 * main sets up device-pixel handling before QApplication exists.
 */
#include "platform/core/screenlock.h"
#include "platform/units.h"
#include "settings/hostregistry.h"
#include "startup/videoscr.h"
#include "support/screenssandbox.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <optional>

using namespace videoscr;

// The module's routines on a real (offscreen) screen: the size text, the
// registry text, the platform and the single-instance test without X.
class TestVideoScr : public QObject
{
    Q_OBJECT

private:
    // Optional so the probe child can leave it empty and share the parent's folders.
    std::optional<testkit::ScreensSandbox> m_sandbox;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("QUORLIX_LOCK_PROBE"))
            return; // the probe child keeps its parent's folders
        m_sandbox.emplace();
        QVERIFY(m_sandbox->isValid());
    }

    void screenSizeTextAndTwips()
    {
        // The screen comes from the offscreen configuration ctest gives.
        QCOMPARE(ScreenSizeText(), qEnvironmentVariable("EXPECT_SCREEN_SIZE"));
        StoreTwipsPerPixel();
        // Both axes must equal the single EXPECT_TWIPS value.
        QCOMPARE(int(module().TwipsPerPixelXInt), qEnvironmentVariableIntValue("EXPECT_TWIPS"));
        QCOMPARE(int(module().TwipsPerPixelYInt), qEnvironmentVariableIntValue("EXPECT_TWIPS"));
    }

    void registryText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("number");
        QTest::addColumn<QString>("expected");
        // A DWORD of 0 or 1 reads as the three-digit "000" or "001", other values as unsigned
        // decimal, so the top bit gives 2147483648 rather than a negative number; a 254-character
        // string comes back whole while 255 characters give an empty text.
        QTest::newRow("DWORD 1") << int(hostreg::REG_DWORD) << QString() << 1u << "001";
        QTest::newRow("DWORD 0") << int(hostreg::REG_DWORD) << QString() << 0u << "000";
        QTest::newRow("DWORD 1234") << int(hostreg::REG_DWORD) << QString() << 1234u << "1234";
        QTest::newRow("DWORD top bit") << int(hostreg::REG_DWORD) << QString() << 0x80000000u << "2147483648";
        QTest::newRow("string 1") << int(hostreg::REG_SZ) << QStringLiteral("1") << 0u << "1";
        QTest::newRow("empty string") << int(hostreg::REG_SZ) << QString() << 0u << "";
        QTest::newRow("254 characters fit") << int(hostreg::REG_SZ) << QString(254, u'x') << 0u << QString(254, u'x');
        QTest::newRow("255 characters do not") << int(hostreg::REG_SZ) << QString(255, u'x') << 0u << "";
    }
    void registryText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(uint, number);
        QFETCH(QString, expected);
        const QString sub = QStringLiteral("Control Panel\\Desktop");
        QVERIFY(hostreg::setValue(hostreg::HKEY_CURRENT_USER, sub, QStringLiteral("V"),
                                  hostreg::Value{hostreg::ValueType(type), text, number}));
        // Each row overwrites value V before reading it back.
        QCOMPARE(ReadRegistryText(hostreg::HKEY_CURRENT_USER, sub, QStringLiteral("V")), expected);
    }

    void registryTextFailures()
    {
        const QString sub = QStringLiteral("Control Panel\\Desktop");
        QVERIFY(hostreg::setValue(hostreg::HKEY_CURRENT_USER, sub, QStringLiteral("W"), hostreg::Value{hostreg::REG_DWORD, {}, 1}));
        // A missing value, a missing subkey and a root key outside the predefined ones all give an
        // empty text rather than an error.
        QCOMPARE(ReadRegistryText(hostreg::HKEY_CURRENT_USER, sub, QStringLiteral("Missing")), QString());
        QCOMPARE(ReadRegistryText(hostreg::HKEY_CURRENT_USER, QStringLiteral("No\\Such"), QStringLiteral("W")), QString());
        // Not a predefined root key.
        QCOMPARE(ReadRegistryText(0, sub, QStringLiteral("W")), QString());
        QCOMPARE(ReadRegistryText(hostreg::HKEY_DYN_DATA + 1, sub, QStringLiteral("W")), QString());
    }

    void platformIsOneOnItsOwnTwoUnderAHostLocker()
    {
        // PlatformId is 1 without the variable and 2 with it; the variable is cleared at the end
        // so later tests see no host locker.
        qunsetenv("XSCREENSAVER_WINDOW");
        GetOsPlatform();
        QCOMPARE(module().PlatformId, 1);
        qputenv("XSCREENSAVER_WINDOW", "0x400001");
        GetOsPlatform();
        QCOMPARE(module().PlatformId, 2);
        qunsetenv("XSCREENSAVER_WINDOW");
    }

    void withoutXTheScreenLockTellsARunningScreen()
    {
        // With DISPLAY unset, NoWindowWithCaption answers from the screen lock alone.
        qunsetenv("DISPLAY");
        QVERIFY(NoWindowWithCaption(MainFormCaption));
        // A lock left by a process that is gone is stale: the screen saver may start.
        {
            QFile stale(ScreenLock::lockPath());
            QVERIFY(stale.open(QIODevice::WriteOnly));
            // The lock text holds a process id, a program name and the host name, one per line;
            // the id here names a process that is gone.
            stale.write(QByteArray("999999\nquorlix-videoscr\n") + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        QVERIFY(NoWindowWithCaption(MainFormCaption));
        ScreenLock mine;
        // acquire succeeds even though the stale lock file is present.
        QVERIFY(mine.acquire());
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("lockProbe")});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORLIX_LOCK_PROBE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start();
        // The output must show the slot passed, since a skip or a failure prints no PASS line for
        // it.
        QVERIFY(child.waitForFinished(20000));
        QVERIFY2(child.readAllStandardOutput().contains("PASS   : TestVideoScr::lockProbe()"), "probe did not run");
    }

    // Run in a child process: the parent holds the lock.
    void lockProbe()
    {
        if (!qEnvironmentVariableIsSet("QUORLIX_LOCK_PROBE"))
            QSKIP("runs only as the child of the lock test");
        // Seen from another process, the parent's lock counts as held elsewhere, so
        // NoWindowWithCaption reports a running screen.
        QVERIFY(ScreenLock::heldElsewhere());
        QVERIFY(!NoWindowWithCaption(MainFormCaption));
    }
};

// Started as the program starts, so that a scaled desktop is met as it meets it.
int main(int argc, char *argv[])
{
    // Set up before QApplication, then restoreEnvironment is called once the application exists,
    // before any test runs.
    rt::DevicePixelStart devicePixels;
    QApplication app(argc, argv);
    devicePixels.restoreEnvironment();
    TestVideoScr test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_videoscr.moc"
