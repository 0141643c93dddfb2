/*
 * Tests the floating window's motion inside a fixed 1024 by 768 area. Each step first moves the
 * window by its current horizontal and vertical steps and only then turns an axis that has gone
 * past an edge, so the window always crosses an edge by one step. The first horizontal step is 2
 * and the first vertical step is 1; after a horizontal bounce the step is 1 pixel. Random
 * placement is checked with scripted fractions and with real generators, and restoredPosition is
 * checked through a table against a 640 by 480 size.
 */
#include "screens/floatingmotion.h"
#include "scriptedrandom.h"

#include <QTest>

// The floating window's steps and bounces, its random place and the restore rule.
class TestFloatingMotion : public QObject
{
    Q_OBJECT

private:
    // Every motion test uses this area, with its origin at 0, 0.
    const QRectF m_area{0, 0, 1024, 768};

private slots:
    void startsRightAndDown()
    {
        // A new FloatingMotion starts at 0, 0, so the first step lands exactly on the first step
        // sizes.
        FloatingMotion m;
        m.step(QSizeF(320, 240), m_area);
        QCOMPARE(m.position(), QPointF(2, 1));
        m.step(QSizeF(320, 240), m_area);
        QCOMPARE(m.position(), QPointF(4, 2));
    }

    void afterTheRightEdgeOnePixelLeftNeverTwoAgain()
    {
        FloatingMotion m;
        // After the next step left is 705, and 705 + 320 = 1025 is past the 1024 width, so the
        // axis turns, but the move has already been made.
        m.left = 703;
        m.top = 100;
        m.step(QSizeF(320, 240), m_area); // 705 + 320 > 1024
        QCOMPARE(m.horizontalStep, std::int16_t(-1));
        QCOMPARE(m.left, 705.0f);
        float before = m.left;
        // The loop runs enough one-pixel ticks to walk back from 705 past 0 and bounce off the
        // left edge as well.
        for (int i = 0; i < 800; ++i) {
            m.step(QSizeF(320, 240), m_area);
            QVERIFY(std::abs(m.left - before) == 1.0f);
            before = m.left;
        }
        QCOMPARE(m.horizontalStep, std::int16_t(1)); // bounced off the left edge too
    }

    void crossesAnEdgeByOneStepBeforeTurning()
    {
        FloatingMotion m;
        m.top = 527;
        // The bottom edge counts as inside: 768 is not beyond 768, so the turn waits one more
        // tick.
        m.step(QSizeF(320, 240), m_area); // 528 + 240 = 768: not beyond yet
        QCOMPARE(m.verticalStep, std::int16_t(1));
        m.step(QSizeF(320, 240), m_area); // 529 + 240 > 768
        QCOMPARE(m.verticalStep, std::int16_t(-1));
        QCOMPARE(m.top, 529.0f);
    }

    void windowWiderOrTallerThanTheFormDrifts()
    {
        FloatingMotion m;
        for (int i = 0; i < 5; ++i)
            m.step(QSizeF(1200, 900), m_area);
        // Both tests of each axis hold every tick; the later one wins.
        QCOMPARE(m.horizontalStep, std::int16_t(-1));
        QCOMPARE(m.verticalStep, std::int16_t(-1));
        // The first tick moves by +2 and +1 and then turns both axes. The four later ticks each
        // move by -1, which gives 2 - 4 and 1 - 4.
        QCOMPARE(m.position(), QPointF(2 - 4, 1 - 4));
    }

    void comesBackFromBelowTheScreen()
    {
        FloatingMotion m;
        // 700 + 240 is already below the 768 height. The first step still moves down to 701 before
        // turning, and the second step brings it back to 700.
        m.top = 700;
        m.left = 10;
        m.step(QSizeF(320, 240), m_area);
        QCOMPARE(m.verticalStep, std::int16_t(-1));
        m.step(QSizeF(320, 240), m_area);
        QCOMPARE(m.top, 700.0f);
    }

    void randomPlaceInsideTheForm()
    {
        FloatingMotion m;
        ScriptedRandom random({0.5, 0.25});
        m.placeAtRandom(QSizeF(256, 192), m_area, random);
        // The first draw sets top and the second sets left: (768 - 192) x 0.5 = 288 and (1024 -
        // 256) x 0.25 = 192.
        QCOMPARE(m.top, float((768 - 192) * 0.5));
        QCOMPARE(m.left, float((1024 - 256) * 0.25));
        ScriptedRandom fractions({0.3333, 0.7777});
        m.placeAtRandom(QSizeF(256, 192), m_area, fractions);
        // 576 x 0.3333 is not a whole number, so a whole top would mean the result had been
        // rounded.
        QVERIFY(m.top != std::floor(m.top)); // not rounded
    }

    void jumpsOfTwoRunsGoToDifferentPlaces()
    {
        // Each run's form makes its own generator and jumps before any re-seed.
        QList<QPointF> places[2];
        for (auto &run : places) {
            // No scripted values are used here, so two runs pass only if the two fresh generators
            // give different sequences.
            Randomizer random;
            FloatingMotion m;
            for (int jump = 0; jump < 3; ++jump) {
                m.placeAtRandom(QSizeF(256, 192), m_area, random);
                run << m.position();
            }
        }
        QVERIFY2(places[0] != places[1], "two runs jumped to the same places");
    }

    // With a 640 by 480 size, the place is reset to 0, 0 only when top is above the height or left
    // is above the width. Values equal to the limit, and negative values, are kept.
    void restoreRule_data()
    {
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("left");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("first run") << 0.0f << 0.0f << QPointF(0, 0);
        QTest::newRow("top 400 kept") << 400.0f << 17.5f << QPointF(17.5, 400);
        QTest::newRow("top at the height kept") << 480.0f << 0.0f << QPointF(0, 480);
        QTest::newRow("top 500 reset") << 500.0f << 30.0f << QPointF(0, 0);
        QTest::newRow("left beyond the width") << 10.0f << 641.0f << QPointF(0, 0);
        QTest::newRow("negative kept") << -20.0f << -3.0f << QPointF(-3, -20);
    }
    void restoreRule()
    {
        QFETCH(float, top);
        QFETCH(float, left);
        QFETCH(QPointF, expected);
        // The arguments go top first, but the expected point is built as left, top.
        QCOMPARE(restoredPosition(top, left, QSize(640, 480)), expected);
    }
};

QTEST_APPLESS_MAIN(TestFloatingMotion)
#include "tst_floatingmotion.moc"
