/*
 * Runs the program as a screen saver (/S) on a virtual X server and sends it input with xdotool,
 * checking which inputs end it with exit code 0 and which leave it running. initTestCase builds a
 * three-second red clip and one 1024x768 server, which all tests share. startScreen configures
 * each run and hands it back only once red shows at a probe point, so input never arrives before
 * the video is up. Each test places the pointer before the start because pointer movement is
 * itself under test.
 */
#include "e2eharness.h"

#include <QTest>
#include <QThread>

using namespace e2e;

namespace {
// Title of the program's window; the click test waits until no window has it after the exit.
const QString MainForm = QStringLiteral("Screen Saver Main Form");
// Colour of the generated clip, used to detect that the video is showing.
const QRgb Red = qRgb(255, 0, 0);
} // namespace

// What ends the screen saver and what does not: clicks, keys, and mouse
// movement below and above the threshold, over the background and over
// the video, on the stationary and the full-screen screens.
class TestE2eExit : public QObject
{
    Q_OBJECT

private:
    testkit::Clips m_clips;
    QString m_red;
    std::unique_ptr<XServer> m_server;

    // Returns null if the program fails to start or no red appears within 15 s, so every caller
    // checks the result before sending input.
    std::unique_ptr<ProgramRun> startScreen(const QString &mode)
    {
        auto run = std::make_unique<ProgramRun>(*m_server);
        run->setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
        if (mode == u"full")
            run->setSetting(QStringLiteral("AbsoluteFullScreenDisplayMode"), QStringLiteral("True"));
        run->setSetting(QStringLiteral("VideoFile"), m_red);
        run->setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        // Pairs with the movement data below, where a move of 4 pixels must not end the run and a
        // further move of 5 pixels must.
        run->setSetting(QStringLiteral("MouseSensitivity"), QStringLiteral("4"));
        if (!run->start({QStringLiteral("/S")}))
            return nullptr;
        // The video is on screen: the program is ready for input.
        const QPoint probe = mode == u"full" ? QPoint(30, 30) : QPoint(160, 160);
        if (!waitForPixel(*m_server, probe.x(), probe.y(), Red, 15000))
            return nullptr;
        // Adds a short margin after the first red pixel before the caller sends any input.
        QThread::msleep(200);
        return run;
    }

    // Reports xdotool's success; every caller wraps it in QVERIFY so a failed injection fails the
    // test rather than passing silently.
    bool xdo(const QStringList &args) { return m_server->xdotool(args); }

private slots:
    void initTestCase()
    {
        // An empty path means the clip could not be made, and error() says why.
        m_red = m_clips.solid(QStringLiteral("red.mpg"), QStringLiteral("red"), 3);
        QVERIFY2(!m_red.isEmpty(), qPrintable(m_clips.error()));
        m_server = std::make_unique<XServer>(QSize(1024, 768));
        QVERIFY(m_server->start());
    }

    void clickAndKeysEnd_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QPoint>("at");
        // 50,700 lies outside the red probe area and 400,400 inside it, so clicks are tried off
        // and on the video.
        QTest::newRow("stationary click on the background") << "stationary" << QStringList{"click", "1"} << QPoint(50, 700);
        QTest::newRow("stationary click on the video") << "stationary" << QStringList{"click", "1"} << QPoint(400, 400);
        QTest::newRow("stationary right click") << "stationary" << QStringList{"click", "3"} << QPoint(50, 700);
        QTest::newRow("stationary letter") << "stationary" << QStringList{"key", "a"} << QPoint(50, 700);
        QTest::newRow("stationary Enter") << "stationary" << QStringList{"key", "Return"} << QPoint(50, 700);
        QTest::newRow("full screen click") << "full" << QStringList{"click", "1"} << QPoint(512, 384);
        QTest::newRow("full screen key") << "full" << QStringList{"key", "space"} << QPoint(512, 384);
    }
    void clickAndKeysEnd()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, input);
        QFETCH(QPoint, at);
        // The pointer is placed before the start, so placing it ends nothing.
        QVERIFY(xdo({"mousemove", QString::number(at.x()), QString::number(at.y())}));
        auto run = startScreen(mode);
        QVERIFY2(run, "the screen did not come up");
        QVERIFY(xdo(input));
        QVERIFY2(run->waitForExit(10000), "the input did not end the screen saver");
        QCOMPARE(run->exitCode(), 0);
        QVERIFY(m_server->waitForNoWindow(MainForm, 5000));
    }

    void keysWithoutACharacterDoNotEnd_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("stationary") << "stationary";
        QTest::newRow("full screen") << "full";
    }
    void keysWithoutACharacterDoNotEnd()
    {
        QFETCH(QString, mode);
        auto run = startScreen(mode);
        QVERIFY(run);
        // None of these produce a character; the 700 ms wait gives a wrongly triggered exit time
        // to happen.
        for (const char *key : {"Shift_L", "Control_L", "Left", "F5", "Delete"})
            QVERIFY(xdo({"key", key}));
        QThread::msleep(700);
        QVERIFY2(run->running(), "a key without a character ended the screen saver");
        // A letter afterwards must still end the run, showing that the input reached the program.
        QVERIFY(xdo({"key", "b"}));
        QVERIFY(run->waitForExit(10000));
    }

    void mouseMovesBelowAndAboveTheThreshold_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("small");  // 4 pixels: stays
        QTest::addColumn<QPoint>("large");  // 5 pixels from there: ends
        QTest::newRow("background across") << "stationary" << QPoint(50, 700) << QPoint(54, 700) << QPoint(59, 700);
        QTest::newRow("background down") << "stationary" << QPoint(50, 700) << QPoint(50, 704) << QPoint(50, 709);
        QTest::newRow("video across") << "stationary" << QPoint(400, 400) << QPoint(404, 400) << QPoint(409, 400);
        QTest::newRow("video up") << "stationary" << QPoint(400, 400) << QPoint(400, 396) << QPoint(400, 391);
        // Starts at x = 0 so the measured distance begins at the screen edge.
        QTest::newRow("from the left column") << "stationary" << QPoint(0, 700) << QPoint(4, 700) << QPoint(9, 700);
        QTest::newRow("full screen down") << "full" << QPoint(500, 300) << QPoint(500, 304) << QPoint(500, 309);
        QTest::newRow("full screen across") << "full" << QPoint(500, 300) << QPoint(496, 300) << QPoint(491, 300);
    }
    void mouseMovesBelowAndAboveTheThreshold()
    {
        QFETCH(QString, mode);
        QFETCH(QPoint, from);
        QFETCH(QPoint, small);
        QFETCH(QPoint, large);
        // Parks the pointer away from every 'from' point, so the move to 'from' is a real movement
        // that must be ignored.
        QVERIFY(xdo({"mousemove", "700", "100"}));
        auto run = startScreen(mode);
        QVERIFY(run);
        // The first movement after the start only records where the pointer is.
        QVERIFY(xdo({"mousemove", QString::number(from.x()), QString::number(from.y())}));
        QThread::msleep(300);
        QVERIFY2(run->running(), "the first movement ended the screen saver");
        QVERIFY(xdo({"mousemove", QString::number(small.x()), QString::number(small.y())}));
        QThread::msleep(500);
        QVERIFY2(run->running(), "a movement of 4 pixels ended the screen saver");
        // For example 54 to 59: 5 pixels from the last position, 9 from 'from'.
        QVERIFY(xdo({"mousemove", QString::number(large.x()), QString::number(large.y())}));
        QVERIFY2(run->waitForExit(10000), "a movement of 5 pixels did not end the screen saver");
        QCOMPARE(run->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eExit)
#include "tst_e2e_exit.moc"
