#include "e2eharness.h"

#include <QTest>
#include <QThread>

using namespace e2e;

namespace {
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);

// The bounding box of the pixels near `colour` (the video window showing a solid clip).
QRect boxOf(const QImage &shot, QRgb colour)
{
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); y += 1) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += 1) {
            if (near(line[x], colour, 40)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Waits for the video window at its full size (it opens at its design size
// and takes the clip's size with the first frame).
QRect waitForBox(const XServer &server, QRgb colour, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QRect box = boxOf(server.screenshot(), colour);
        if (box.width() > 100)
            return box;
        QThread::msleep(50);
    }
    return {};
}
} // namespace

// The floating screens as a user sees them: where the window starts, how
// it moves, its size, where the next run starts, jumping, and trails.
class TestE2eFloating : public QObject
{
    Q_OBJECT

private:
    testkit::Clips m_clips;
    QString m_green, m_shortGreen;

private slots:
    void initTestCase()
    {
        m_green = m_clips.solid(QStringLiteral("green.mpg"), QStringLiteral("lime"), 20);
        m_shortGreen = m_clips.solid(QStringLiteral("short.mpg"), QStringLiteral("lime"), 2);
        QVERIFY2(!m_green.isEmpty() && !m_shortGreen.isEmpty(), qPrintable(m_clips.error()));
    }

    void freshStoreStartsTopLeftMovingRightAndDown()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        const QRect first = waitForBox(server, Green, 15000);
        QVERIFY2(first.isValid(), "no video window");
        server.saveScreenshot(QStringLiteral("floating-start"));
        QCOMPARE(first.size(), QSize(320, 240)); // the clip's own size
        // It started at 0, 0: still on its first leg, left is twice top.
        QVERIFY2(first.top() < 150 && std::abs(first.left() - 2 * first.top()) <= 4,
                 qPrintable(QStringLiteral("at %1,%2").arg(first.left()).arg(first.top())));
        QThread::msleep(1000);
        const QRect later = boxOf(server.screenshot(), Green);
        const int dx = later.left() - first.left();
        const int dy = later.top() - first.top();
        QVERIFY2(dy > 5 && std::abs(dx - 2 * dy) <= 4,
                 qPrintable(QStringLiteral("moved by %1,%2").arg(dx).arg(dy)));
        run.kill();
    }

    void windowSizes_data()
    {
        QTest::addColumn<QString>("modeKey");
        QTest::addColumn<QString>("secondKey");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("one sixteenth") << "OneSixteenthScreenDisplayMode" << "" << QSize(256, 192);
        QTest::newRow("one fourth") << "OneFourthScreenDisplayMode" << "" << QSize(512, 384);
        QTest::newRow("half and sixteenth: sixteenth wins") << "OneHalfScreenDisplayMode" << "OneSixteenthScreenDisplayMode" << QSize(256, 192);
    }
    void windowSizes()
    {
        QFETCH(QString, modeKey);
        QFETCH(QString, secondKey);
        QFETCH(QSize, expected);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        run.setSetting(modeKey, QStringLiteral("True"));
        if (!secondKey.isEmpty())
            run.setSetting(secondKey, QStringLiteral("True"));
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("PictureTrails"), QStringLiteral("0"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForBox(server, Green, 15000).isValid());
        QThread::msleep(300);
        const QRect box = boxOf(server.screenshot(), Green);
        QVERIFY2(std::abs(box.width() - expected.width()) <= 2 && std::abs(box.height() - expected.height()) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
        run.kill();
    }

    void nextRunStartsWhereTheLastOneStood()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("MovingMovieSpeed"), QStringLiteral("10"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForBox(server, Green, 15000).isValid());
        QThread::msleep(1500);
        QVERIFY(server.xdotool({"key", "a"}));
        QVERIFY(run.waitForExit(10000));
        const float top = run.setting(QStringLiteral("AMoviePositionTopWhenClosedFM")).toFloat();
        const float left = run.setting(QStringLiteral("AMoviePositionLeftWhenClosedFM")).toFloat();
        QVERIFY2(top > 20 && left > 40, qPrintable(QStringLiteral("stored %1,%2").arg(left).arg(top)));

        // The second run barely moves, so where it shows is where it started.
        run.setSetting(QStringLiteral("MovingMovieSpeed"), QStringLiteral("1000"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        const QRect box = waitForBox(server, Green, 15000);
        QVERIFY(box.isValid());
        QVERIFY2(std::abs(box.left() - left) <= 6 && std::abs(box.top() - top) <= 3,
                 qPrintable(QStringLiteral("restarted at %1,%2 instead of %3,%4").arg(box.left()).arg(box.top()).arg(left).arg(top)));
        run.kill();
    }

    void jumpingStandsDuringTheClipAndJumpsAfter()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        run.setSetting(QStringLiteral("VideoFile"), m_shortGreen);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("MovieWillFloat"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("AMoviePositionTopWhenClosedFM"), QStringLiteral("100"));
        run.setSetting(QStringLiteral("AMoviePositionLeftWhenClosedFM"), QStringLiteral("200"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        const QRect first = waitForBox(server, Green, 15000);
        QVERIFY(first.isValid());
        QCOMPARE(first.topLeft(), QPoint(200, 100));
        QThread::msleep(500);
        QCOMPARE(boxOf(server.screenshot(), Green).topLeft(), QPoint(200, 100));
        // After the clip's end and half a second the window stands somewhere else.
        QTRY_VERIFY_WITH_TIMEOUT(boxOf(server.screenshot(), Green).isValid()
                                     && boxOf(server.screenshot(), Green).topLeft() != QPoint(200, 100),
                                 6000);
        const QRect jumped = boxOf(server.screenshot(), Green);
        QVERIFY(QRect(0, 0, 1024, 768).contains(jumped));
        run.kill();
    }

    void trailsShowTheBackdropThroughTheGradient_data()
    {
        QTest::addColumn<QString>("trails");
        QTest::addColumn<bool>("expectTrail");
        QTest::newRow("trails on") << "1" << true;
        QTest::newRow("trails off") << "0" << false;
    }
    void trailsShowTheBackdropThroughTheGradient()
    {
        QFETCH(QString, trails);
        QFETCH(bool, expectTrail);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("1"));
        run.setSetting(QStringLiteral("FireGradInterval"), QStringLiteral("1000"));
        run.setSetting(QStringLiteral("PictureTrails"), trails);
        run.setSetting(QStringLiteral("BackDropColor"), QStringLiteral("255")); // red
        // A gradient without red, so that red can only be the backdrop.
        run.setSetting(QStringLiteral("Red_Level"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("Green_Level"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("Blue_Level"), QStringLiteral("255"));
        run.setSetting(QStringLiteral("MovingMovieSpeed"), QStringLiteral("20"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(waitForBox(server, Green, 15000).isValid());
        QThread::msleep(2600);
        const QImage shot = server.screenshot();
        server.saveScreenshot(QStringLiteral("floating-trails-") + trails);
        const QRect movie = boxOf(shot, Green);
        const QRect trail = boxOf(shot, Red);
        if (expectTrail) {
            QVERIFY2(trail.isValid(), "no red trail");
            // The trail lies along the path: above and to the left of the window.
            QVERIFY(trail.top() < movie.top() && trail.left() < movie.left());
        } else {
            QVERIFY2(!trail.isValid(), "a red trail with trails off");
        }
        run.kill();
    }
};

QTEST_GUILESS_MAIN(TestE2eFloating)
#include "tst_e2e_floating.moc"
