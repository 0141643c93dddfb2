/*
 * Checks the rt unit helpers on a 1024x768 offscreen screen, where 96 DPI gives 15 twips per pixel
 * in both directions.
 */
#include "platform/units.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Twips and the centring rule on an offscreen screen of 1024 x 768 at 96 DPI.
class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void fifteenTwipsPerPixel()
    {
        QCOMPARE(rt::twipsPerPixelX(), 15.0);
        QCOMPARE(rt::twipsPerPixelY(), 15.0);
        QCOMPARE(rt::screenPixels(), QSize(1024, 768));
        QCOMPARE(rt::screenWidthTwips(), 15360.0);
        // Twips are divided by 15 and truncated: 120 / 15 = 8, 180 / 15 = 12, 2715 / 15 = 181 and
        // 735 / 15 = 49.
        QCOMPARE(rt::twipsRect(120, 180, 2715, 735), QRect(8, 12, 181, 49));
    }

    void centringTruncatesWholeTwips()
    {
        // (15360 - 8505) \ 2 = 3427 twips, (11520 - 5805) \ 2 = 2857 twips.
        QCOMPARE(rt::centredTopLeft(8505, 5805), QPoint(228, 190));
        QWidget w;
        // 567x387 pixels is 8505x5805 twips, the same case as above, so the widget must land at
        // the same point.
        w.resize(567, 387);
        rt::centreOnScreen(&w);
        QCOMPARE(w.pos(), QPoint(228, 190));
    }
};

QTEST_MAIN(TestUnits)
#include "tst_units.moc"
