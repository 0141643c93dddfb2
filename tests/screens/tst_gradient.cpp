/*
 * Tests gradient::bands, which splits a form, given in units of 15 per pixel, into 63 horizontal
 * bands. Each band darkens every channel by 4 from the start values passed by reference, and the
 * channels are left at their last value. Channels clamp at 0, and a channel above 255 is drawn as
 * 255. PaintGradient is checked by painting on a QImage and reading pixels back. randomStart is
 * checked with three scripted levels.
 */
#include "screens/gradient.h"
#include "scriptedrandom.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace gradient;

// The bands of the gradient and their colours.
class TestGradient : public QObject
{
    Q_OBJECT

private slots:
    // The band heights in this table equal the pixel height divided by 63, rounded up: 768 / 63 =
    // 12.19 gives 13, and 480 / 63 = 7.62 gives 8.
    void bandHeightFromTheFormsHeight_data()
    {
        QTest::addColumn<int>("heightPixels");
        QTest::addColumn<int>("band");
        QTest::newRow("480") << 480 << 8;
        QTest::newRow("600") << 600 << 10;
        QTest::newRow("768") << 768 << 13;
        QTest::newRow("864") << 864 << 14;
        QTest::newRow("1024") << 1024 << 17;
        QTest::newRow("1200") << 1200 << 20;
    }
    void bandHeightFromTheFormsHeight()
    {
        QFETCH(int, heightPixels);
        QFETCH(int, band);
        std::int32_t r = 255, g = 255, b = 255;
        const auto bs = bands(heightPixels * 15.0, 640 * 15.0, 640, r, g, b);
        QCOMPARE(int(bs.size()), 63);
        QCOMPARE(bs[0].rect.top(), 0);
        QCOMPARE(bs[0].rect.bottom(), band);      // both corners included
        QCOMPARE(bs[1].rect.top(), band);         // consecutive bands share a row
        // With 8-pixel bands on 480 rows the last band ends at 504, so the 63 bands always reach
        // the bottom.
        QCOMPARE(bs[62].rect.bottom(), 63 * band);
    }

    void whiteOn640x480()
    {
        std::int32_t r = 255, g = 255, b = 255;
        const auto bs = bands(480 * 15.0, 640 * 15.0, 640, r, g, b);
        QCOMPARE(bs[0].colour, QColor(255, 255, 255));
        // Band 62 has 255 - 62 x 4 = 7. The passed r ends one decrement lower, at 3.
        QCOMPARE(bs[62].colour, QColor(7, 7, 7));
        QCOMPARE(bs[62].rect.bottom(), 504); // ends below the screen
        QVERIFY(bs[0].rect.right() >= 640);
        QCOMPARE(r, 3);
    }

    void channelsStopAtZero()
    {
        std::int32_t r = 10, g = 100, b = 300;
        // The channels are chosen so that each hits a different bound: red reaches 0 by band 3,
        // green reaches 0 at band 25, and blue starts above 255.
        const auto bs = bands(768 * 15.0, 1024 * 15.0, 1024, r, g, b);
        QCOMPARE(bs[24].colour.green(), 4);
        QCOMPARE(bs[25].colour.green(), 0); // 100 - 25 x 4
        QCOMPARE(bs[62].colour.green(), 0);
        QCOMPARE(bs[3].colour.red(), 0);
        QCOMPARE(bs[0].colour.blue(), 255);  // 300 counts as 255
        // The raw blue count keeps falling from 300 even while the drawn value is clamped: band 12
        // is 300 - 48 = 252.
        QCOMPARE(bs[11].colour.blue(), 255); // 300 - 44 = 256, still 255
        QCOMPARE(bs[12].colour.blue(), 252);
    }

    void wideFormStillFullyCovered()
    {
        std::int32_t r = 1, g = 1, b = 1;
        const auto bs = bands(1080 * 15.0, 2560 * 15.0, 2560, r, g, b);
        // The band rectangle must reach the last column even on a form 2560 pixels wide.
        QVERIFY(bs[0].rect.right() >= 2559);
    }

    void paintsOntoTheSurface()
    {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        std::int32_t r = 255, g = 100, b = 0;
        PaintGradient(p, 480 * 15.0, 640 * 15.0, 640, r, g, b);
        p.end();
        QCOMPARE(image.pixelColor(300, 0), QColor(255, 100, 0));
        QCOMPARE(image.pixelColor(639, 9), QColor(251, 96, 0));   // second band from row 8
        // Row 201 lies in band 25, which starts at row 200. Red is 255 - 100 = 155 and green is
        // 100 - 100 = 0.
        QCOMPARE(image.pixelColor(5, 8 * 25 + 1), QColor(155, 0, 0));
        // Row 479 is in band 59, which covers rows 472 to 480.
        QCOMPARE(image.pixelColor(0, 479), QColor(255 - 59 * 4, 0, 0));
    }

    void startColourFromLevels()
    {
        ScriptedRandom random({0.5, 0.25, 0.999});
        // The three draws scale red, green and blue in that order, and one re-seed is made before
        // them.
        const StartColour c = randomStart(255, 100, 255, random);
        QCOMPARE(random.reseeds, 1);
        QCOMPARE(c.red, 128);   // 127.5 halves to even
        QCOMPARE(c.green, 25);
        QCOMPARE(c.blue, 255);  // 254.745
    }
};

QTEST_APPLESS_MAIN(TestGradient)
#include "tst_gradient.moc"
