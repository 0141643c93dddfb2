#include "e2eharness.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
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
        QVERIFY2(waitForBox(server, Green, 15000).isValid(), "no video window");
        QElapsedTimer clock;
        clock.start();
        const qint64 firstFrom = clock.elapsed();
        const QImage firstShot = server.screenshot();
        const qint64 firstTo = clock.elapsed();
        const QRect first = boxOf(firstShot, Green);
        server.saveScreenshot(QStringLiteral("floating-start"));
        QCOMPARE(first.size(), QSize(320, 240)); // the clip's own size
        // It started at 0, 0: still on its first leg, left is twice top.
        QVERIFY2(first.top() < 150 && std::abs(first.left() - 2 * first.top()) <= 4,
                 qPrintable(QStringLiteral("at %1,%2").arg(first.left()).arg(first.top())));
        QThread::msleep(2000);
        const qint64 laterFrom = clock.elapsed();
        const QImage laterShot = server.screenshot();
        const qint64 laterTo = clock.elapsed();
        const QRect later = boxOf(laterShot, Green);
        const int dx = later.left() - first.left();
        const int dy = later.top() - first.top();
        // One tick each 50 ms moves 2 across and 1 down. A timer never ticks
        // early, so at most one tick more than the longest time between the
        // shots allows. A busy machine (two cores, shared with builds) may
        // drop ticks that come later than a whole interval: half of them
        // lost still counts as moving at this speed; 100 ms would not pass.
        const int mostTicks = int((laterTo - firstFrom) / 50) + 1;
        const int fewestTicks = int((laterFrom - firstTo) / 50) / 2;
        QVERIFY2(dy >= fewestTicks && dy <= mostTicks && std::abs(dx - 2 * dy) <= 4,
                 qPrintable(QStringLiteral("moved by %1,%2 in %3 to %4 ms")
                                .arg(dx)
                                .arg(dy)
                                .arg(laterFrom - firstTo)
                                .arg(laterTo - firstFrom)));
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
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(first.topLeft(), QPoint(200, 100));

        // Each place the window stands, and when it was first seen there. A
        // jump sets top, then left, so one shot may catch the top alone moved.
        QList<QPoint> places{first.topLeft()};
        QList<qint64> arrivals{0};
        while (places.size() < 3 && clock.elapsed() < 12000) {
            QThread::msleep(20);
            const QRect box = boxOf(server.screenshot(), Green);
            // A shot taken while the screen is being redrawn may show both places.
            if (box.size() != QSize(320, 240) || box.topLeft() == places.last())
                continue;
            const QPoint from = places.last();
            const QPoint at = box.topLeft();
            if (at.x() == from.x()) // top set, left not yet
                continue;
            places << at;
            arrivals << clock.elapsed();
        }
        QVERIFY2(places.size() == 3, qPrintable(QStringLiteral("stood at %1 places").arg(places.size())));
        for (int i = 1; i < places.size(); ++i) {
            const QPoint &p = places[i];
            // Anywhere inside the form, the whole window visible.
            QVERIFY2(QRect(0, 0, 1024 - 320 + 1, 768 - 240 + 1).contains(p),
                     qPrintable(QStringLiteral("jumped to %1,%2").arg(p.x()).arg(p.y())));
            // Not a glide: a leap, after the window stood for the clip of 2 s
            // and half a second more. The first stay may have begun before
            // the window was first seen.
            QVERIFY2((p - places[i - 1]).manhattanLength() > 8,
                     qPrintable(QStringLiteral("moved only to %1,%2").arg(p.x()).arg(p.y())));
            const qint64 stood = arrivals[i] - arrivals[i - 1];
            QVERIFY2(stood >= (i == 1 ? 1500 : 2300),
                     qPrintable(QStringLiteral("left a place after %1 ms").arg(stood)));
        }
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
        if (expectTrail) {
            const QImage shot = server.screenshot();
            server.saveScreenshot(QStringLiteral("floating-trails-") + trails);
            const QRect movie = boxOf(shot, Green);
            const QRect trail = boxOf(shot, Red);
            QVERIFY2(trail.isValid(), "no red trail");
            // The trail lies along the path: above and to the left of the window.
            QVERIFY(trail.top() < movie.top() && trail.left() < movie.left());
        } else {
            // Without trails the background is black, and where the window
            // has just been the gradient shows again: the strip left of the
            // window has the colour of its band further right. A dark
            // gradient would hide a black strip, so wait for a bright one.
            QImage shot;
            QRect movie;
            int y = 0;
            QRgb band = 0;
            QDeadlineTimer deadline(10000);
            do {
                shot = server.screenshot();
                movie = boxOf(shot, Green);
                y = movie.top() + movie.height() / 2;
                band = movie.isValid() ? shot.pixel(1020, y) : 0;
            } while (!deadline.hasExpired() && (!movie.isValid() || near(band, qRgb(0, 0, 0), 40)));
            server.saveScreenshot(QStringLiteral("floating-trails-") + trails);
            QVERIFY2(movie.isValid() && movie.left() > 10 && !near(band, qRgb(0, 0, 0), 40),
                     "no bright gradient beside the window");
            for (int x = movie.left() - 8; x < movie.left(); ++x)
                QVERIFY2(near(shot.pixel(x, y), band, 8),
                         qPrintable(QStringLiteral("a trail at %1,%2: %3 where the band is %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(shot.pixel(x, y), 6, 16)
                                        .arg(band, 6, 16)));
        }
        run.kill();
    }
};

QTEST_GUILESS_MAIN(TestE2eFloating)
#include "tst_e2e_floating.moc"
