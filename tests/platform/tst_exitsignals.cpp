/*
 * Checks ExitSignals, which while it exists catches SIGTERM, SIGINT and SIGHUP and re-emits each
 * as its received signal carrying the signal number, on the object's own thread even when the
 * signal is raised from another thread. Disposition uses sigaction to install a handler on one
 * signal for a single test and restores the earlier one in its destructor. With it, the tests
 * check that ExitSignals leaves an ignored signal ignored and that the earlier handler is back
 * once the watcher is destroyed.
 */
#include "platform/exitsignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>

namespace {
// Atomic because oldHandler writes it from inside a signal handler; it holds the last signal
// number that handler saw.
std::atomic<int> g_oldHandlerRan{0};
void oldHandler(int signalNumber)
{
    g_oldHandlerRan = signalNumber;
}

// Puts a disposition on a signal for one test and the earlier one back after it.
struct Disposition
{
    Disposition(int signalNumber, void (*handler)(int))
        : number(signalNumber)
    {
        // Zero-initialised so sa_flags and the other fields start at 0.
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        // The previous disposition goes into earlier for the destructor to put back.
        sigaction(number, &action, &earlier);
    }
    ~Disposition() { sigaction(number, &earlier, nullptr); }
    int number;
    struct sigaction earlier = {};
};
} // namespace

// Ending signals from outside reach the program's own thread as a Qt
// signal, instead of killing it where it stands.
class TestExitSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalArrivesOnTheObjectsThread_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("fromAnotherThread");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM hitting another thread") << int(SIGTERM) << true;
    }
    void signalArrivesOnTheObjectsThread()
    {
        QFETCH(int, number);
        QFETCH(bool, fromAnotherThread);
        ExitSignals signals_;
        QVERIFY(signals_.isWatching());
        QThread *seenOn = nullptr;
        // Both objects live on the test thread, so this connection is direct and seenOn records
        // the thread that emitted received.
        connect(&signals_, &ExitSignals::received, this, [&] { seenOn = QThread::currentThread(); });
        QSignalSpy spy(&signals_, &ExitSignals::received);
        if (fromAnotherThread)
            std::thread([number] { std::raise(number); }).join();
        else
            std::raise(number);
        // spy.wait runs the event loop, which is where the emission is expected to arrive.
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toInt(), number);
        QCOMPARE(seenOn, QThread::currentThread());
    }

    void signalIgnoredBeforeStaysIgnored()
    {
        Disposition ignored(SIGHUP, SIG_IGN);
        ExitSignals signals_;
        QSignalSpy spy(&signals_, &ExitSignals::received);
        std::raise(SIGHUP);
        // This short wait must time out, because the ignored SIGHUP produces no received.
        QVERIFY(!spy.wait(300));
        // The others are still watched.
        std::raise(SIGTERM);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy[0][0].toInt(), int(SIGTERM));
    }

    void earlierHandlerComesBackAfterwards()
    {
        Disposition earlier(SIGINT, oldHandler);
        g_oldHandlerRan = 0;
        {
            ExitSignals signals_;
            QSignalSpy spy(&signals_, &ExitSignals::received);
            std::raise(SIGINT);
            QVERIFY(spy.wait(5000));
            // While ExitSignals exists, the earlier handler does not run.
            QCOMPARE(g_oldHandlerRan.load(), 0);
        }
        std::raise(SIGINT);
        // After destruction the signal goes straight to oldHandler; raise returns only after the
        // handler has run, so no waiting is needed.
        QCOMPARE(g_oldHandlerRan.load(), int(SIGINT));
        // And a new watcher can be made.
        ExitSignals again;
        QVERIFY(again.isWatching());
    }
};

// Only a QCoreApplication is made, which is enough for the event loop these tests wait on.
QTEST_GUILESS_MAIN(TestExitSignals)
#include "tst_exitsignals.moc"
