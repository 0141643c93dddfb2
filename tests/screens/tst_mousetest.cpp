/*
 * Feeds a path of pointer positions to one MouseTest with a threshold of 4 and records the first
 * event for which moved returns true. The first event only sets a starting point. A later event
 * ends the screen saver when it is more than 4 pixels from the event before it along either axis,
 * in either direction.
 */
#include "screens/mousetest.h"

#include <QTest>

// When a mouse movement ends the screen saver (threshold 4).
class TestMouseTest : public QObject
{
    Q_OBJECT

private slots:
    void moves_data()
    {
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<int>("endsAt"); // index of the event that ends it, -1 none
        using P = QPointF;
        QTest::newRow("first event never ends") << QList<P>{{900, 700}} << -1;
        QTest::newRow("4 across does not") << QList<P>{{100, 100}, {104, 100}} << -1;
        QTest::newRow("5 across does") << QList<P>{{100, 100}, {105, 100}} << 1;
        QTest::newRow("5 left does") << QList<P>{{100, 100}, {95, 100}} << 1;
        QTest::newRow("4 down does not") << QList<P>{{100, 100}, {100, 104}} << -1;
        QTest::newRow("straight down does") << QList<P>{{100, 100}, {100, 400}} << 1;
        QTest::newRow("straight up does") << QList<P>{{100, 400}, {100, 395}} << 1;
        QTest::newRow("from column 0") << QList<P>{{0, 300}, {40, 300}} << 1;
        QTest::newRow("from row 0") << QList<P>{{300, 0}, {300, 40}} << 1;
        // Each event is 3 across and 2 down from the previous one, so the comparison is with the
        // last event, not the first: the total drift reaches 12 without ending.
        QTest::newRow("slow creep never ends") << QList<P>{{10, 10}, {13, 12}, {16, 14}, {19, 16}, {22, 18}} << -1;
    }
    void moves()
    {
        QFETCH(QList<QPointF>, path);
        QFETCH(int, endsAt);
        MouseTest test;
        int ended = -1;
        // Feeding stops at the first ending event, so later events in the path are never tested.
        for (int i = 0; i < path.size() && ended < 0; ++i) {
            if (test.moved(path[i].x(), path[i].y(), 4))
                ended = i;
        }
        QCOMPARE(ended, endsAt);
    }
};

QTEST_APPLESS_MAIN(TestMouseTest)
#include "tst_mousetest.moc"
