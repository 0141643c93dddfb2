#include "e2eharness.h"
#include "support/clips.h"

#include <QTest>

#include <cmath>

using namespace e2e;

namespace {

const QString LauncherTitle = QStringLiteral("Quorlix Software Video Screensaver") + QString(88, u' ');
const QString DialogTitle = QStringLiteral("Quorlix Software Video Screensaver Configuration");
const QRgb Green = qRgb(0, 255, 0);

// The settings dialog's client area in pixels at 15 twips a pixel.
constexpr int ClientHeight = 325; // 4875 twips

// A point of the dialog, in the window, from twips in its client area
// under the menu bar.
QPoint inDialog(const XServer &server, double leftTwips, double topTwips)
{
    const int menuBar = server.windowGeometry(DialogTitle).height() - ClientHeight;
    return QPoint(int(std::lround(leftTwips / 15)), menuBar + int(std::lround(topTwips / 15)));
}

// Option buttons and check boxes are clicked on their box, at their left.
QPoint boxOf(const XServer &server, double leftTwips, double topTwips, double heightTwips)
{
    return inDialog(server, leftTwips, topTwips + heightTwips / 2) + QPoint(7, 0);
}

} // namespace

// The settings dialog as "/C" reaches it through the launcher, and what the
// screen saver shows after it has saved.
class TestE2eConfigure : public QObject
{
    Q_OBJECT

    std::unique_ptr<XServer> m_server;
    testkit::Clips m_clips;
    QString m_green;

    // "/C", then Enter on the launcher: its default button opens the dialog.
    bool openDialog(ProgramRun &run)
    {
        // A still title, so the launcher can be found by it.
        run.setSetting(QStringLiteral("ScrollTheTitleBar"), QStringLiteral("0"));
        if (!run.start({QStringLiteral("/C")}) || !m_server->waitForWindow(LauncherTitle, 15000))
            return false;
        return m_server->keyInto(LauncherTitle, QStringLiteral("Return")) && m_server->waitForWindow(DialogTitle, 15000)
            && m_server->waitForNoWindow(LauncherTitle, 5000);
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<XServer>(QSize(1024, 768));
        QVERIFY2(m_server->start(), "Xvfb did not start");
        m_green = m_clips.solid(QStringLiteral("green.mpg"), QStringLiteral("lime"), 8);
        QVERIFY2(!m_green.isEmpty(), qPrintable(m_clips.error()));
    }

    void cleanupTestCase() { m_server.reset(); }

    void savedModeIsTheScreenSlashSShows_data()
    {
        QTest::addColumn<QPoint>("sizeOption"); // twips in the client area: left, top
        QTest::addColumn<bool>("uncheckFloating");
        QTest::addColumn<QString>("modeKey");
        QTest::addColumn<bool>("coversTheScreen");
        // The "Video Size" frame lies at 240,300 in the client area.
        QTest::newRow("FULL SCREEN") << QPoint(300, 540) << false << "AbsoluteFullScreenDisplayMode" << true;
        QTest::newRow("Default Screen, standing") << QPoint(300, 1260) << true << "SmallMovingFramesMode" << false;
    }

    void savedModeIsTheScreenSlashSShows()
    {
        QFETCH(QPoint, sizeOption);
        QFETCH(bool, uncheckFloating);
        QFETCH(QString, modeKey);
        QFETCH(bool, coversTheScreen);
        ProgramRun run(*m_server);
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        // A mode stored before, which the dialog replaces.
        run.setSetting(QStringLiteral("OneHalfScreenDisplayMode"), QStringLiteral("True"));
        QVERIFY2(openDialog(run), "the settings dialog did not open from the launcher");
        m_server->saveScreenshot(QStringLiteral("configure-dialog"));

        QVERIFY(m_server->clickIn(DialogTitle, boxOf(*m_server, sizeOption.x(), sizeOption.y(), 255)));
        if (uncheckFloating) // the floating box: frame at 240,1800, box at 120,240
            QVERIFY(m_server->clickIn(DialogTitle, boxOf(*m_server, 360, 2040, 255)));
        QTest::qWait(300);
        m_server->saveScreenshot(QStringLiteral("configure-dialog-%1").arg(modeKey));
        // "&OK - Save Settings": frame at 120,2880, button at 5760,1260, 1635 x 435.
        QVERIFY(m_server->clickIn(DialogTitle, inDialog(*m_server, 120 + 5760 + 817, 2880 + 1260 + 217)));
        QVERIFY2(run.waitForExit(15000), "OK did not end the configuration");
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.setting(modeKey), QStringLiteral("True"));
        QCOMPARE(run.setting(QStringLiteral("OneHalfScreenDisplayMode")), QStringLiteral("False"));
        QCOMPARE(run.setting(QStringLiteral("MovieWillFloat")), uncheckFloating ? QStringLiteral("0") : QStringLiteral("1"));

        QVERIFY(run.start({QStringLiteral("/S")}));
        // The picture at the top left in both; only the full screen reaches
        // the middle and the far corner.
        QVERIFY2(waitForPixel(*m_server, 40, 40, Green, 15000), "the video did not appear");
        QTest::qWait(500);
        m_server->saveScreenshot(QStringLiteral("configure-saved-%1").arg(modeKey));
        QCOMPARE(near(m_server->pixel(1019, 763), Green), coversTheScreen);
        QCOMPARE(near(m_server->pixel(512, 384), Green), coversTheScreen);
        QVERIFY(run.running());
        QVERIFY(m_server->xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY2(run.waitForExit(10000), "a click did not end the screen saver");
        QCOMPARE(run.exitCode(), 0);
    }

    void escapeGoesBackToTheLauncher()
    {
        ProgramRun run(*m_server);
        QVERIFY2(openDialog(run), "the settings dialog did not open from the launcher");
        QVERIFY(m_server->clickIn(DialogTitle, boxOf(*m_server, 300, 540, 240))); // FULL SCREEN
        QTest::qWait(300);
        QVERIFY(m_server->keyInto(DialogTitle, QStringLiteral("Escape")));
        QVERIFY2(m_server->waitForWindow(LauncherTitle, 15000), "the launcher did not come back");
        QVERIFY(m_server->waitForNoWindow(DialogTitle, 5000));
        QVERIFY(run.running());
        // Only what the dialog stores at once.
        QCOMPARE(run.setting(QStringLiteral("GradOn")), QStringLiteral("0"));
        QVERIFY(!run.hasSetting(QStringLiteral("AbsoluteFullScreenDisplayMode")));
        QVERIFY(m_server->keyInto(LauncherTitle, QStringLiteral("alt+f")));
        QVERIFY(m_server->keyInto(LauncherTitle, QStringLiteral("x")));
        QVERIFY2(run.waitForExit(15000), "File, Exit did not end the program");
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eConfigure)
#include "tst_e2e_configure.moc"
