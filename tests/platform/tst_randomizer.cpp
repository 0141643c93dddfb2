/*
 * Tests Randomizer's draws for their range, their spread over ten buckets, and the difference
 * between fresh generators. To compare seeds across processes, main also has a child mode. When
 * the environment variable is set, it prints the first two draws of a new Randomizer and exits.
 * firstDrawsOfARun starts this same executable in that mode and reads what it printed.
 */
#include "platform/core/randomizer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {
// Set in a child run: print the first draws of a new generator and end.
const char *const FirstDrawsVariable = "QUORLIX_PRINT_FIRST_DRAWS";

// Returns an empty string when the child does not finish within 30 s or exits non-zero. The caller
// reports that as a failed run.
QString firstDrawsOfARun()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FirstDrawsVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // No arguments are passed, so the inserted environment variable alone sends the child down
    // main's print path.
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return {};
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed();
}
} // namespace

// The generator's numbers: in [0, 1), spread evenly, and different from run
// to run before anything re-seeds them.
class TestRandomizer : public QObject
{
    Q_OBJECT

private slots:
    void twoRunsStartDifferentSequences()
    {
        const QString first = firstDrawsOfARun();
        const QString second = firstDrawsOfARun();
        QVERIFY2(!first.isEmpty() && !second.isEmpty(), "a child run failed");
        // Identical text from two separate processes means both seeded the same way at start.
        QVERIFY2(first != second, qPrintable(QStringLiteral("both runs drew %1").arg(first)));
    }

    void generatorsMadeOneAfterTheOtherDiffer()
    {
        Randomizer a;
        Randomizer b;
        const double a1 = a.rnd(), a2 = a.rnd();
        const double b1 = b.rnd(), b2 = b.rnd();
        // Either of the first two draws may differ. This allows one chance match.
        QVERIFY(a1 != b1 || a2 != b2);
    }

    void drawsLieInTheUnitIntervalAndSpreadEvenly_data()
    {
        QTest::addColumn<bool>("reseed");
        QTest::newRow("as made") << false;
        QTest::newRow("re-seeded from the clock") << true;
    }
    void drawsLieInTheUnitIntervalAndSpreadEvenly()
    {
        QFETCH(bool, reseed);
        Randomizer random;
        // randomize() re-seeds from the clock. The same range and spread checks then apply.
        if (reseed)
            random.randomize();
        constexpr int Draws = 10000;
        int buckets[10] = {};
        for (int i = 0; i < Draws; ++i) {
            const double r = random.rnd();
            QVERIFY2(r >= 0.0 && r < 1.0, qPrintable(QString::number(r, 'g', 17)));
            // Because r stays below 1, int(r * 10) stays within 0..9. For example, 0.93 goes to
            // bucket 9 and 0.05 to bucket 0.
            ++buckets[int(r * 10)];
        }
        // About 1000 each; 200 off is more than six standard deviations.
        for (int count : buckets)
            QVERIFY2(count > 800 && count < 1200, qPrintable(QString::number(count)));
    }
};

int main(int argc, char *argv[])
{
    // Checked before QCoreApplication or any test object exists, so the child only prints and
    // returns 0.
    if (qEnvironmentVariableIsSet(FirstDrawsVariable)) {
        Randomizer random;
        const double r1 = random.rnd();
        const double r2 = random.rnd();
        // 17 significant digits are enough to tell any two different doubles apart in the compared
        // text.
        std::printf("%.17g %.17g\n", r1, r2);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestRandomizer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_randomizer.moc"
