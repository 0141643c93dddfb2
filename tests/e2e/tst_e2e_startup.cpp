/*
 * Runs the real program under a virtual X server and checks start-up from the outside. It covers
 * which command-line switches end with status 0 without mapping any window, and that a second /S
 * start ends at once when a main form already exists. It also checks that an unreadable setting
 * brings up an error box and a non-zero exit, and that no setting is written when that happens.
 * Each test builds a ProgramRun on a server, writes its settings, starts the program with
 * arguments, then waits for windows or for the exit. A MapWatch made before the start records the
 * windows mapped in the meantime, and most tests share one 1024 x 768 server started once for the
 * case.
 */
#include "e2eharness.h"

#include <QTest>

using namespace e2e;

// Start-up as a user meets it: which switches open something, which end at
// once, and how a setting that cannot be read is reported.
class TestE2eStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One server for the whole case, started before the first test and released in
        // cleanupTestCase.
        m_server = std::make_unique<XServer>(QSize(1024, 768));
        QVERIFY2(m_server->start(), "Xvfb did not start");
    }

    void cleanupTestCase() { m_server.reset(); }

    void switchesThatOpenNothingEndCleanly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("videoPref");
        // An empty videoPref column means the test writes no VideoPref setting at all.
        QTest::newRow("minus sign is no switch") << QStringList{"-s"} << QString();
        QTest::newRow("unknown switch") << QStringList{"/X"} << QString();
        QTest::newRow("VideoPref False") << QStringList{"/S"} << QStringLiteral("False");
        QTest::newRow("VideoPref 0") << QStringList{"/s", "xyz"} << QStringLiteral("0");
        QTest::newRow("non-ASCII garbage") << QStringList{"/\u00e9\u4e2d\u6587", "\u00fc"} << QString();
    }

    void switchesThatOpenNothingEndCleanly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, videoPref);
        ProgramRun run(*m_server);
        if (!videoPref.isEmpty())
            run.setSetting(QStringLiteral("VideoPref"), videoPref);
        // Made before start, so a window mapped and unmapped during a short run is still recorded.
        MapWatch watch(*m_server);
        QVERIFY(run.start(arguments));
        QVERIFY2(run.waitForExit(15000), "the program did not end");
        // Each row must end by itself with status 0 within 15 seconds.
        QCOMPARE(run.exitCode(), 0);
        // Not even for a moment.
        QCOMPARE(watch.mapped(), QStringList());
    }

    // Uses its own server, so the window it creates first stays out of the shared server that the
    // other tests use; the server goes away when the test returns.
    void secondScreenSaverEndsAtOnce()
    {
        // Another playback screen's window already exists.
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        // A window with the main form's title is put in place before the start, where an instance
        // already playing would have it.
        QVERIFY(server.createWindow(QStringLiteral("Screen Saver Main Form")));
        ProgramRun run(server);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY2(run.waitForExit(15000), "the second start did not end");
        QCOMPARE(run.exitCode(), 0);
    }

    void unreadableDisplayModeShowsKeyAndEndsWithError()
    {
        ProgramRun run(*m_server);
        run.setSetting(QStringLiteral("OneFourthScreenDisplayMode"), QStringLiteral("maybe"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        const QString title = QStringLiteral("SCRNSAVE:Quorlix Video Screensaver");
        // The error box is found by its title; answering it with Return lets the program go on to
        // end.
        QVERIFY2(m_server->waitForWindow(title, 15000), "no error box appeared");
        m_server->saveScreenshot(QStringLiteral("startup-error-box"));
        QVERIFY(m_server->keyInto(title, QStringLiteral("Return")));
        QVERIFY2(run.waitForExit(15000), "the program did not end after the box");
        // An unreadable setting must end in failure, unlike every other start in this file.
        QVERIFY(run.exitCode() != 0);
        // Nothing was written while failing.
        QCOMPARE(run.setting(QStringLiteral("OneFourthScreenDisplayMode")), QStringLiteral("maybe"));
        // The bad value is still as written and this setting is still absent, which together show
        // the failing run stored nothing.
        QVERIFY(!run.hasSetting(QStringLiteral("SystemSoundMutePreference")));
    }

    // The configuration, the preview and "/A" do not use the display modes,
    // so one that cannot be read must not lock them out.
    void unreadableDisplayModeLeavesTheOtherSwitchesAlone_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("box");
        QTest::newRow("/C") << QStringList{"/C"} << QString();
        QTest::newRow("no switch") << QStringList() << QString();
        QTest::newRow("/P") << QStringList{"/P", "0"} << QString();
        QTest::newRow("/A") << QStringList{"/A", "1234"} << QStringLiteral("Quorlix Software Video Screensaver");
    }
    void unreadableDisplayModeLeavesTheOtherSwitchesAlone()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, box);
        ProgramRun run(*m_server);
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("sometimes"));
        MapWatch watch(*m_server);
        QVERIFY(run.start(arguments));
        // Only the /A row opens a box that must be answered before the program can end; an empty
        // box column means nothing to answer.
        if (!box.isEmpty()) {
            QVERIFY2(m_server->waitForWindow(box, 15000), "the switch's own box did not appear");
            QVERIFY(m_server->keyInto(box, QStringLiteral("Return")));
        }
        // A window of this switch may stay open (the launcher); an error box may not.
        const bool ended = run.waitForExit(5000);
        // Read before kill, so the list holds only what the program mapped by itself; the 5000 ms
        // wait may run out for a switch that keeps a window open.
        const QStringList shown = watch.mapped();
        // Ends a program that is still running so it does not outlive the test.
        run.kill();
        QVERIFY2(!shown.contains(QStringLiteral("SCRNSAVE:Quorlix Video Screensaver")),
                 "the unreadable display mode stopped a switch that does not use it");
        // An exit code means something only when the program ended by itself within the wait.
        if (ended)
            QCOMPARE(run.exitCode(), 0);
    }

    void passwordSwitchExplainsAndEnds()
    {
        ProgramRun run(*m_server);
        // /A with an argument shows an information box, and answering it must end the program with
        // status 0.
        QVERIFY(run.start({QStringLiteral("/A"), QStringLiteral("1234")}));
        const QString title = QStringLiteral("Quorlix Software Video Screensaver");
        QVERIFY2(m_server->waitForWindow(title, 15000), "no information box appeared");
        QVERIFY(m_server->keyInto(title, QStringLiteral("Return")));
        QVERIFY(run.waitForExit(15000));
        QCOMPARE(run.exitCode(), 0);
    }

private:
    std::unique_ptr<XServer> m_server;
};

QTEST_GUILESS_MAIN(TestE2eStartup)
#include "tst_e2e_startup.moc"
