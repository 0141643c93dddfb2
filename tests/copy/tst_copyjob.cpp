/*
 * Tests CopyJob, which copies a file while the event loop keeps running. It reports each percent
 * through progress and ends with one finished signal carrying a CopyOutcome. Each test starts a
 * job and then spins the loop with QTRY macros until isRunning turns false. The tests check the
 * order of the signals, that a timer still ticks between percents, that cancelling or destroying a
 * running job leaves no partial file, and that a second start is refused while a copy runs.
 */
#include "copy/copyjob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace copylogic;

// Lets CopyOutcome travel in a QVariant, which QSignalSpy needs to record the finished argument.
Q_DECLARE_METATYPE(copylogic::CopyOutcome)

namespace {

// Below 1 MiB it writes a repeating byte pattern; at 1 MiB and above it only resizes the file,
// which is quicker, and the content reads back as zeros.
bool makeFile(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (size < 1024 * 1024) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + 3);
        return f.write(bytes) == size;
    }
    return f.resize(size); // large ones read back as zeros
}

QStringList entriesOf(const QString &folder)
{
    // Lists every entry, hidden ones included but without . and .., sorted by name, so the results
    // can be compared as lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestCopyJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void progressInOrderThenFinished();
    void eventLoopRunsWhileCopying();
    void cancelStopsAndLeavesNothing();
    void destroyingARunningJobLeavesNothing();
    void oneCopyAtATime();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestCopyJob::initTestCase()
{
    // Registered once before any test creates a spy or a queued connection that carries the type.
    qRegisterMetaType<copylogic::CopyOutcome>();
}

void TestCopyJob::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCopyJob::progressInOrderThenFinished()
{
    // The same 2500 bytes as the block tests, so the percents must again be 41, 82 and 100.
    QVERIFY(makeFile(path("src.mpg"), 2500));
    CopyJob job;
    QList<QString> events;
    connect(&job, &CopyJob::progress, this, [&](int p) { events << QString::number(p); });
    connect(&job, &CopyJob::finished, this, [&](const CopyOutcome &o) {
        events << QStringLiteral("finished %1 %2").arg(int(o.status)).arg(o.bytes);
    });
    QVERIFY(job.start(path("src.mpg"), path("dst.mpg")));
    QVERIFY(job.isRunning());
    // QTRY_VERIFY keeps processing events until the job stops, or fails at its default timeout.
    QTRY_VERIFY(!job.isRunning());
    // finished comes exactly once, after the last progress.
    QCOMPARE(events, (QList<QString>{"41", "82", "100", QStringLiteral("finished %1 2500").arg(int(CopyStatus::Copied))}));
    QCOMPARE(QFileInfo(path("dst.mpg")).size(), qint64(2500));
}

void TestCopyJob::eventLoopRunsWhileCopying()
{
    // 64 MiB is 65536 blocks, but progress is expected only 100 times, once per percent from 1 to
    // 100.
    QVERIFY(makeFile(path("src.mpg"), 64LL * 1024 * 1024));
    CopyJob job;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    QList<int> ticksAtProgress;
    connect(&job, &CopyJob::progress, this, [&](int) { ticksAtProgress << ticks; });
    bool done = false;
    connect(&job, &CopyJob::finished, this, [&](const CopyOutcome &o) { done = o.copied(); });
    timer.start();
    QVERIFY(job.start(path("src.mpg"), path("dst.mpg")));
    QTRY_VERIFY_WITH_TIMEOUT(!job.isRunning(), 60000);
    QVERIFY(done);
    QCOMPARE(ticksAtProgress.size(), 100);
    // A copy that held the loop would deliver every percentage in one pass.
    QVERIFY2(ticksAtProgress.last() > ticksAtProgress.first(),
             qPrintable(QStringLiteral("timer ticks between first and last percentage: %1")
                            .arg(ticksAtProgress.last() - ticksAtProgress.first())));
}

void TestCopyJob::cancelStopsAndLeavesNothing()
{
    QVERIFY(makeFile(path("src.mpg"), 64LL * 1024 * 1024));
    // Creates an empty destination beforehand, to check that a cancelled copy leaves it at zero
    // bytes.
    QVERIFY(QFile(path("dst.mpg")).open(QIODevice::WriteOnly));
    CopyJob job;
    QSignalSpy finished(&job, &CopyJob::finished);
    // Cancels on the very first progress signal.
    connect(&job, &CopyJob::progress, &job, [&](int) { job.cancel(); });
    QVERIFY(job.start(path("src.mpg"), path("dst.mpg")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.at(0).at(0).value<CopyOutcome>().status, CopyStatus::Cancelled);
    QCOMPARE(QFileInfo(path("dst.mpg")).size(), qint64(0));
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"dst.mpg", "src.mpg"}));
}

void TestCopyJob::destroyingARunningJobLeavesNothing()
{
    QVERIFY(makeFile(path("src.mpg"), 64LL * 1024 * 1024));
    {
        CopyJob job;
        // The job goes out of scope while still copying; its destruction must remove any partial
        // destination.
        QVERIFY(job.start(path("src.mpg"), path("dst.mpg")));
    }
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"src.mpg"});
}

void TestCopyJob::oneCopyAtATime()
{
    QVERIFY(makeFile(path("src.mpg"), 64LL * 1024 * 1024));
    CopyJob job;
    QVERIFY(job.start(path("src.mpg"), path("a.mpg")));
    // A second start while the first copy runs returns false and creates nothing.
    QVERIFY(!job.start(path("src.mpg"), path("b.mpg")));
    QTRY_VERIFY_WITH_TIMEOUT(!job.isRunning(), 30000);
    QVERIFY(!QFile::exists(path("b.mpg")));
    QCOMPARE(QFileInfo(path("a.mpg")).size(), 64LL * 1024 * 1024);
}

QTEST_GUILESS_MAIN(TestCopyJob)
#include "tst_copyjob.moc"
