/*
 * Drives the configuration launcher on a virtual X server through xdotool. Each test starts the
 * program with a ProgramRun, waits for a window by its title, then clicks screen points worked out
 * from twips or sends menu keys to a focused window, and checks that the program ends with exit
 * code 0. onScreen turns a control's twips in the client area into screen pixels from the window
 * geometry the server reports. The one server is started in initTestCase, shared by every test and
 * dropped in cleanupTestCase.
 */
#include "e2eharness.h"

#include <QTest>

#include <cmath>

using namespace e2e;

namespace {

// The launcher's title with 88 spaces appended. It is passed with the spaces to waitForWindow,
// findWindow and keys.
const QString LauncherTitle = QStringLiteral("Quorlix Software Video Screensaver") + QString(88, u' ');
const QString AboutTitle = QStringLiteral("About Quorlix Software Video Screensaver - Program Copyright");

// The launcher's client area in pixels at 15 twips a pixel.
constexpr int ClientHeight = 158; // 2370 twips

// Where a launcher control's centre lies on the screen, from its twips in
// the client area under the menu bar.
QPoint onScreen(const QRect &window, double leftTwips, double topTwips)
{
    // Whatever the window has above its 158-pixel client area counts as the menu bar. For example,
    // a reported height of 178 gives a menu bar of 20 pixels.
    const int menuBar = window.height() - ClientHeight;
    // Twips are divided by 15 and rounded to the nearest pixel. For example, 1837 twips / 15 =
    // 122.47, which becomes 122 pixels, and the menu bar's height is added below the window's top.
    return window.topLeft() + QPoint(int(std::lround(leftTwips / 15)), menuBar + int(std::lround(topTwips / 15)));
}

} // namespace

// The configuration launcher as "/C" opens it, driven by the mouse and the
// keyboard on a real X server.
class TestE2eLauncher : public QObject
{
    Q_OBJECT

    std::unique_ptr<XServer> m_server;

    // Moves the pointer and clicks button 1 in a single xdotool call, so the click lands where the
    // pointer was just put. The result is only whether xdotool succeeded.
    bool click(const QPoint &at)
    {
        return m_server->xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                  QStringLiteral("click"), QStringLiteral("1")});
    }

    bool keys(const QString &title, const QStringList &sequence)
    {
        // A title that matches no window gives 0, and keys then fails before sending anything.
        const unsigned long window = m_server->findWindow(title);
        // Focusing with --sync waits until the window has the focus, so the first key cannot go to
        // whichever window had it before.
        if (!window || !m_server->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)}))
            return false;
        for (const QString &key : sequence) {
            if (!m_server->xdotool({QStringLiteral("key"), key}))
                return false;
            // 300 ms after each key gives a menu opened by a key such as alt+h time to show before
            // the next key picks from it.
            QTest::qWait(300);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // A 1024 x 768 screen is 15360 x 11520 twips at 15 twips a pixel, the totals the centring
        // checks subtract from.
        m_server = std::make_unique<XServer>(QSize(1024, 768));
        QVERIFY2(m_server->start(), "Xvfb did not start");
    }

    void cleanupTestCase() { m_server.reset(); }

    void opensCentredAndCloseEndsTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each of the three rows, /C, no argument and /c:1234, is expected to open the same
        // launcher.
        QTest::newRow("/C") << QStringList{"/C"};
        QTest::newRow("no switch") << QStringList();
        QTest::newRow("the host's /c:1234") << QStringList{"/c:1234"};
    }
    void opensCentredAndCloseEndsTheProgram()
    {
        QFETCH(QStringList, arguments);
        ProgramRun run(*m_server);
        // A still title, so the window can be found by it.
        run.setSetting(QStringLiteral("ScrollTheTitleBar"), QStringLiteral("0"));
        QVERIFY(run.start(arguments));
        QVERIFY2(m_server->waitForWindow(LauncherTitle, 15000), "the launcher did not open");
        const QRect window = m_server->windowGeometry(m_server->findWindow(LauncherTitle));
        QCOMPARE(window.width(), 419); // 6285 twips
        // Centred in whole twips, halved with truncation.
        QCOMPARE(window.left(), int(std::lround(double((15360 - window.width() * 15) / 2) / 15)));
        QCOMPARE(window.top(), int(std::lround(double((11520 - window.height() * 15) / 2) / 15)));
        QTest::qWait(2500); // the typewriter has finished
        m_server->saveScreenshot(QStringLiteral("launcher"));
        QVERIFY(run.running());
        // "&Close": in the frame at 120,720; the button at 120,900, 3015 x 435.
        QVERIFY(click(onScreen(window, 120 + 120 + 3015 / 2, 720 + 900 + 435 / 2)));
        // Close must end the whole program, not just hide the window.
        QVERIFY2(run.waitForExit(15000), "Close did not end the program");
        QCOMPARE(run.exitCode(), 0);
    }

    void aboutReplacesTheLauncherAndCloseBringsItBack()
    {
        ProgramRun run(*m_server);
        run.setSetting(QStringLiteral("ScrollTheTitleBar"), QStringLiteral("0"));
        QVERIFY(run.start({QStringLiteral("/C")}));
        QVERIFY(m_server->waitForWindow(LauncherTitle, 15000));
        // Alt+H opens the Help menu and A picks About. The launcher has to disappear once the
        // About window is up.
        QVERIFY(keys(LauncherTitle, {QStringLiteral("alt+h"), QStringLiteral("a")}));
        QVERIFY2(m_server->waitForWindow(AboutTitle, 15000), "the about window did not open");
        QVERIFY(m_server->waitForNoWindow(LauncherTitle, 5000));
        m_server->saveScreenshot(QStringLiteral("about"));
        // Alt+F then C in the About window's own menu closes it, and the launcher has to come back
        // in its place.
        QVERIFY(keys(AboutTitle, {QStringLiteral("alt+f"), QStringLiteral("c")}));
        QVERIFY2(m_server->waitForWindow(LauncherTitle, 15000), "the launcher did not come back");
        QVERIFY(m_server->waitForNoWindow(AboutTitle, 5000));
        QVERIFY(run.running());
        // File, Exit from the restored launcher ends the program with code 0.
        QVERIFY(keys(LauncherTitle, {QStringLiteral("alt+f"), QStringLiteral("x")}));
        QVERIFY2(run.waitForExit(15000), "File, Exit did not end the program");
        QCOMPARE(run.exitCode(), 0);
    }

    void logoOpensTheLinkWindowBesideTheLauncher()
    {
        ProgramRun run(*m_server);
        run.setSetting(QStringLiteral("ScrollTheTitleBar"), QStringLiteral("0"));
        QVERIFY(run.start({QStringLiteral("/C")}));
        QVERIFY(m_server->waitForWindow(LauncherTitle, 15000));
        const QRect window = m_server->windowGeometry(m_server->findWindow(LauncherTitle));
        // The logo: in the frame at 3480,60; the picture at 180,240, 2340 x 1770.
        QVERIFY(click(onScreen(window, 3480 + 180 + 2340 / 2, 60 + 240 + 1770 / 2)));
        const QString linkTitle = QStringLiteral("Go to https://www.quorlix.example/");
        QVERIFY2(m_server->waitForWindow(linkTitle, 15000), "the link window did not open");
        m_server->saveScreenshot(QStringLiteral("link-window"));
        // The link window opens beside the launcher rather than replacing it, unlike About.
        QVERIFY(m_server->findWindow(LauncherTitle));
        // Closing the launcher leaves the link window and the program.
        QVERIFY(keys(LauncherTitle, {QStringLiteral("alt+f"), QStringLiteral("x")}));
        QVERIFY(m_server->waitForNoWindow(LauncherTitle, 5000));
        // 500 ms gives the program time to end if closing the launcher wrongly ended it, before
        // run.running() is checked.
        QTest::qWait(500);
        QVERIFY(run.running());
        // Closing the link window, now the only window left, is what has to end the program.
        QVERIFY(keys(linkTitle, {QStringLiteral("alt+f"), QStringLiteral("c")}));
        QVERIFY2(run.waitForExit(15000), "closing the last window did not end the program");
        QCOMPARE(run.exitCode(), 0);
    }
};

// The test process itself has no GUI application object; all windows belong to the program under
// test on the X server.
QTEST_GUILESS_MAIN(TestE2eLauncher)
#include "tst_e2e_launcher.moc"
