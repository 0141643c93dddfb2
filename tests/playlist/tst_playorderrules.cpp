/*
 * Table test of applyPlayOrderRule. Each row gives a rule, a list count and the play-order options
 * before, and expects the options after. The rows also check that order and random are never
 * selected together. st builds a PlayOrderOptions in field order, the named states keep rows
 * short, and toString lets QCOMPARE print a failing state as words.
 */
#include "playlist/playorderrules.h"

#include <QtTest>

// Needed before the two types can be used as columns in QTest::addColumn and fetched with QFETCH.
Q_DECLARE_METATYPE(PlayOrderRule)
Q_DECLARE_METATYPE(PlayOrderOptions)

namespace {

// Compact states: order selected/enabled, random selected/enabled.
PlayOrderOptions st(bool orderSelected, bool orderEnabled, bool randomSelected, bool randomEnabled)
{
    return {orderSelected, orderEnabled, randomSelected, randomEnabled};
}

const PlayOrderOptions off = st(false, false, false, false);
const PlayOrderOptions orderAlone = st(true, true, false, false);
const PlayOrderOptions orderOffered = st(true, true, false, true);
// randomChosen and userRandom hold the same values; the names only mark whether a state is an
// expected result or an input left by a user, as do orderAlone and userOrderRandomDisabled.
const PlayOrderOptions randomChosen = st(false, true, true, true);
// Two states a user can leave behind, to show what a rule keeps.
const PlayOrderOptions userRandom = st(false, true, true, true);
const PlayOrderOptions userOrderRandomDisabled = st(true, true, false, false);

} // namespace

char *toString(const PlayOrderOptions &o)
{
    // QCOMPARE finds this overload for PlayOrderOptions and uses the text in its failure message.
    return QTest::toString(QStringLiteral("order %1/%2, random %3/%4")
                               .arg(o.orderSelected ? "selected" : "unselected", o.orderEnabled ? "enabled" : "disabled",
                                    o.randomSelected ? "selected" : "unselected", o.randomEnabled ? "enabled" : "disabled"));
}

class TestPlayOrderRules : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
};

void TestPlayOrderRules::rules_data()
{
    QTest::addColumn<PlayOrderRule>("rule");
    QTest::addColumn<int>("count");
    QTest::addColumn<PlayOrderOptions>("before");
    QTest::addColumn<PlayOrderOptions>("after");

    using R = PlayOrderRule;
    // The load rows give different inputs but only the count decides the result: 0 gives off, 1 or
    // 2 gives order alone, 3 or more gives order with random offered.
    QTest::newRow("load 0") << R::OnLoad << 0 << userRandom << off;
    QTest::newRow("load 1") << R::OnLoad << 1 << off << orderAlone;
    QTest::newRow("load 2") << R::OnLoad << 2 << userRandom << orderAlone;
    QTest::newRow("load 3") << R::OnLoad << 3 << off << orderOffered;
    QTest::newRow("load 32767") << R::OnLoad << 32767 << off << orderOffered;

    // With one entry after adding one, the options before are kept unchanged, whatever they were.
    QTest::newRow("add one, 1, keeps off") << R::AfterAddingOne << 1 << off << off;
    QTest::newRow("add one, 1, keeps random") << R::AfterAddingOne << 1 << userRandom << userRandom;
    // At two entries order is selected and random keeps the enabled state it had.
    QTest::newRow("add one, 2, random stays enabled")
        << R::AfterAddingOne << 2 << userRandom << st(true, true, false, true);
    QTest::newRow("add one, 2, random stays disabled") << R::AfterAddingOne << 2 << off << st(true, true, false, false);
    QTest::newRow("add one, 3") << R::AfterAddingOne << 3 << userRandom << orderOffered;
    QTest::newRow("add one, 4") << R::AfterAddingOne << 4 << userOrderRandomDisabled << orderOffered;

    QTest::newRow("add all, 0") << R::AfterAddingAll << 0 << userRandom << off;
    QTest::newRow("add all, 1") << R::AfterAddingAll << 1 << orderOffered << off;
    QTest::newRow("add all, 2") << R::AfterAddingAll << 2 << userRandom << orderAlone;
    // Adding all yields random chosen at exactly 3, order offered at 4 or more.
    QTest::newRow("add all, exactly 3") << R::AfterAddingAll << 3 << orderOffered << randomChosen;
    QTest::newRow("add all, 4") << R::AfterAddingAll << 4 << userRandom << orderOffered;
    QTest::newRow("add all, 40") << R::AfterAddingAll << 40 << off << orderOffered;

    QTest::newRow("remove, 0") << R::AfterRemoving << 0 << orderAlone << off;
    QTest::newRow("remove, 1") << R::AfterRemoving << 1 << userRandom << off;
    QTest::newRow("remove, 2") << R::AfterRemoving << 2 << userRandom << orderAlone;
    // Removing down to exactly 3 also chooses random, while at 4 or more the options before are
    // kept.
    QTest::newRow("remove, exactly 3") << R::AfterRemoving << 3 << orderOffered << randomChosen;
    QTest::newRow("remove, 4, keeps random") << R::AfterRemoving << 4 << userRandom << userRandom;
    QTest::newRow("remove, 4, keeps order") << R::AfterRemoving << 4 << orderOffered << orderOffered;
}

void TestPlayOrderRules::rules()
{
    QFETCH(PlayOrderRule, rule);
    QFETCH(int, count);
    QFETCH(PlayOrderOptions, before);
    QFETCH(PlayOrderOptions, after);

    // The same check holds for every row, not just the expected value.
    const PlayOrderOptions result = applyPlayOrderRule(rule, count, before);
    QCOMPARE(result, after);
    // One button at most is ever selected.
    QVERIFY(!(result.orderSelected && result.randomSelected));
}

QTEST_GUILESS_MAIN(TestPlayOrderRules)
#include "tst_playorderrules.moc"
