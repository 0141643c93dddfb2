/*
 * Checks FormTimer by counting its timer signal with a QSignalSpy while QTest::qWait or the spy's
 * wait runs the event loop. Each test builds a timer with no parent from an interval and an
 * enabled flag. It then changes one of them and watches whether ticks start, stop or are refused.
 */
#include "platform/core/runtimeerror.h"
#include "platform/formtimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// A form's timer: ticks only while enabled with an interval above 0, never
// faster than the system timer, and a negative interval is refused.
class TestFormTimer : public QObject
{
    Q_OBJECT

private slots:
    void intervalZeroNeverTicks()
    {
        // With interval 0, isTicking stays false even though the timer is enabled. A positive
        // setInterval is enough to start ticks, with no call to setEnabled.
        FormTimer timer(nullptr, 0, true);
        QSignalSpy ticks(&timer, &FormTimer::timer);
        QTest::qWait(150);
        QCOMPARE(ticks.count(), 0);
        QVERIFY(!timer.isTicking());
        timer.setInterval(20);
        QVERIFY(timer.isTicking());
        QVERIFY(ticks.wait(1000));
    }

    void disabledNeverTicks()
    {
        FormTimer timer(nullptr, 20, false);
        QSignalSpy ticks(&timer, &FormTimer::timer);
        QTest::qWait(120);
        QCOMPARE(ticks.count(), 0);
        timer.setEnabled(true);
        QVERIFY(ticks.wait(1000));
        timer.setEnabled(false);
        // Ticks delivered before disabling are allowed. Only the count taken after the 120 ms wait
        // must not grow.
        const int seen = ticks.count();
        QTest::qWait(120);
        QCOMPARE(ticks.count(), seen);
    }

    void oneMillisecondAsksForTheFastestRate()
    {
        FormTimer timer(nullptr, 1, true);
        // interval() reports the 1 that was asked for, although ticks come no faster than
        // MinimumInterval.
        QCOMPARE(timer.interval(), 1);
        QSignalSpy ticks(&timer, &FormTimer::timer);
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(300);
        // At most one tick per minimum interval, far fewer than one a millisecond.
        QVERIFY2(ticks.count() <= clock.elapsed() / FormTimer::MinimumInterval + 1,
                 qPrintable(QString::number(ticks.count())));
        // At least one tick must still arrive within the 300 ms, so a 1 ms request does not stop
        // the timer.
        QVERIFY(ticks.count() > 0);
    }

    void negativeIntervalIsAnInvalidPropertyValue()
    {
        FormTimer timer(nullptr, 100, true);
        try {
            timer.setInterval(-1);
            QFAIL("no error");
        } catch (const rt::RuntimeError &e) {
            // The error number, not the message text, identifies the refusal.
            QCOMPARE(e.number(), int(rt::ErrInvalidPropertyValue));
        }
        // The refused value leaves the earlier interval of 100 in place.
        QCOMPARE(timer.interval(), 100);
    }
};

QTEST_GUILESS_MAIN(TestFormTimer)
#include "tst_formtimer.moc"
