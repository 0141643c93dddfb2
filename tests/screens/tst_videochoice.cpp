/*
 * Drives VideoChoice through a playlist source and a player, both made of lambdas over this test's
 * fields, and checks which names reach the player. The calls follow a screen's order: setFlags,
 * then firstPick, then putVideo with the stored video name, then pickNext at each clip end.
 * clipFailed and clipPlays report how a clip went, and clipFailed's result tells whether to go on.
 * Random draws come from a ScriptedRandom, which the tests trace as the draw times the list size,
 * rounded down. init resets the list, the record, the current name and the script before each
 * test.
 */
#include "screens/videochoice.h"
#include "scriptedrandom.h"

#include <QTest>

// Which clips a playback screen plays, in order and at random.
class TestVideoChoice : public QObject
{
    Q_OBJECT

private:
    // The entries the source reads. A test may replace them mid-run to act as a playlist read
    // again.
    QStringList m_list;
    QStringList m_played; // every name put into the player
    // The name last put into the player, which the player's getter returns.
    QString m_current;
    ScriptedRandom m_random;

    // The first pair gives the entry count and the entry at an index. The second pair puts a name
    // into the player and reads it back.
    VideoChoice make()
    {
        return VideoChoice(
            {[this] { return int(m_list.size()); },
             [this](int i) { return i >= 0 && i < m_list.size() ? m_list[i] : QString(); }},
            {[this](const QString &name) {
                 m_current = name;
                 m_played << name;
             },
             [this] { return m_current; }},
            m_random);
    }

    // The clips a viewer sees: the name left in the player after load, then one per end.
    QStringList viewed(VideoChoice &choice, int ends, bool randomOrder)
    {
        // The first name seen is the one putVideo left, so a result holds one more name than there
        // were ends.
        QStringList seen{m_current};
        for (int i = 0; i < ends; ++i) {
            choice.pickNext(randomOrder);
            seen << m_current;
        }
        return seen;
    }

private slots:
    void init()
    {
        m_list.clear();
        m_played.clear();
        m_current.clear();
        m_random = ScriptedRandom();
    }

    // When putVideo gets the same name that setFlags got and single file is off, the player gets
    // playlist entry 1, not that name. The list then runs on in order and wraps: with one entry,
    // index 1 wraps to the only entry.
    void inOrderWithStoredVideoFile_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three entries") << QStringList{"/v/a", "/v/b", "/v/c"}
                                       << QStringList{"/v/b", "/v/c", "/v/a", "/v/b", "/v/c", "/v/a"};
        QTest::newRow("one entry") << QStringList{"/v/a"} << QStringList{"/v/a", "/v/a", "/v/a"};
        QTest::newRow("two entries") << QStringList{"/v/a", "/v/b"} << QStringList{"/v/b", "/v/a", "/v/b"};
    }
    void inOrderWithStoredVideoFile()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, expected);
        m_list = list;
        VideoChoice choice = make();
        // "VideoFile" stored: both reads give the same stored path.
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        choice.firstPick(false);
        choice.putVideo(QStringLiteral("/stored.mpg"));
        // One end fewer than the expected names, because the first name comes from putVideo.
        QCOMPARE(viewed(choice, int(expected.size()) - 1, false), expected);
    }

    void inOrderWithoutStoredVideoFilePlaysTheDefaultFirst()
    {
        m_list = {"/v/a", "/v/b", "/v/c"};
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/quorlix10150.mpg"));
        choice.firstPick(false);
        // This name differs from the one given to setFlags, so the player plays it itself and the
        // list still resumes at entry 1, /v/b.
        choice.putVideo(QStringLiteral("/usr/share/quorlix/quorlix10150.mpg"));
        QCOMPARE(viewed(choice, 4, false),
                 QStringList({"/usr/share/quorlix/quorlix10150.mpg", "/v/b", "/v/c", "/v/a", "/v/b"}));
    }

    void singleFileReplacesTheFirstPick()
    {
        m_list = {}; // no playlist file at all
        VideoChoice choice = make();
        choice.setFlags(true, QStringLiteral("/v/single.mpg"));
        choice.firstPick(false);
        // With no entries, firstPick puts an empty name, and single-file putVideo then plays the
        // file itself, so two names are recorded.
        QCOMPARE(m_played, QStringList({""}));
        choice.putVideo(QStringLiteral("/v/single.mpg"));
        QCOMPARE(m_current, QStringLiteral("/v/single.mpg"));
        QCOMPARE(m_played.size(), 2);
    }

    void randomPlaysThePreviouslyDrawnEntry()
    {
        // Each draw times 5, rounded down: 0.45 gives 2, 0.99 gives 4, 0.1 gives 0 and 0.5 gives
        // 2.
        m_list = {"/v/0", "/v/1", "/v/2", "/v/3", "/v/4"};
        // Draws: load 0.45 -> a1 = 2; ends: 0.99 -> 4, 0.1 -> 0, 0.5 -> 2.
        m_random = ScriptedRandom({0.45, 0.99, 0.1, 0.5});
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        choice.firstPick(true);
        QCOMPARE(m_played.first(), QStringLiteral("/v/0")); // the very first random pick plays entry 0
        choice.putVideo(QStringLiteral("/stored.mpg"));
        // a1 = 2 plays, then a1 + 1 = 3, then the entries drawn at the end before.
        QCOMPARE(viewed(choice, 3, true), QStringList({"/v/2", "/v/3", "/v/4", "/v/0"}));
        // There is one re-seed for each of the four draws.
        QCOMPARE(m_random.reseeds, 4);
    }

    void randomWhenTheNextIndexIsTheLengthDrawsAfresh()
    {
        m_list = {"/v/0", "/v/1", "/v/2"};
        // 0.9 x 3 = 2.7 gives 2, and 0.1 x 3 = 0.3 gives 0.
        m_random = ScriptedRandom({0.9, 0.1});
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        choice.firstPick(true);                          // plays 0, keeps 2
        choice.putVideo(QStringLiteral("/stored.mpg")); // plays 2, index 3 = length
        choice.pickNext(true);                           // draws 0: plays the fresh draw
        QCOMPARE(m_current, QStringLiteral("/v/0"));
    }

    void randomWithOneEntryAlwaysPlaysIt()
    {
        m_list = {"/v/only"};
        // With one entry every draw times 1 rounds down to 0, so only that entry can be played.
        m_random = ScriptedRandom({0.7, 0.2, 0.99});
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        choice.firstPick(true);
        choice.putVideo(QStringLiteral("/stored.mpg"));
        QCOMPARE(viewed(choice, 2, true), QStringList({"/v/only", "/v/only", "/v/only"}));
    }

    void orderSwitchedToRandomTakesEffectAtTheNextEnd()
    {
        m_list = {"/v/0", "/v/1", "/v/2", "/v/3"};
        m_random = ScriptedRandom({0.0});
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        // The in-order first pick plays entry 0, and putVideo plays entry 1.
        choice.firstPick(false);
        choice.putVideo(QStringLiteral("/stored.mpg")); // plays 1, index 2
        choice.pickNext(true);                           // random now: plays index 2, keeps draw 0
        QCOMPARE(m_current, QStringLiteral("/v/2"));
        QCOMPARE(m_random.reseeds, 1);
        // The draw of 0.0 x 4 = 0 is held as the next index instead of being played now.
        QCOMPARE(int(choice.playlistIndex()), 0);
    }

    void emptyPlaylistHandsOnEmptyNames()
    {
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        choice.firstPick(false);
        choice.putVideo(QStringLiteral("/stored.mpg"));
        // With no entries both putVideo and pickNext hand on the empty name from the source.
        QCOMPARE(m_current, QString());
        choice.pickNext(false);
        QCOMPARE(m_current, QString());
    }

    // goesOn is false only when every distinct entry failed with no clip playing in between. A
    // play clears the record, a repeated failure of one entry counts once, and a name that is not
    // an entry does not count.
    void failedClipsAndGoingOn_data()
    {
        // Clips that play or fail, in turn; whether the screen goes on after the last failure.
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("events"); // "fail <name>" or "plays"
        QTest::addColumn<bool>("goesOn");
        const QStringList list{"/v/a", "/v/bad", "/v/c"};
        QTest::newRow("one bad entry") << list << QStringList{"plays", "fail /v/bad"} << true;
        QTest::newRow("all but one failed") << list << QStringList{"fail /v/bad", "fail /v/a"} << true;
        QTest::newRow("every entry failed") << list << QStringList{"fail /v/bad", "fail /v/c", "fail /v/a"} << false;
        QTest::newRow("the same entry again") << list << QStringList{"fail /v/bad", "fail /v/bad"} << true;
        QTest::newRow("a clip played between") << list
                                               << QStringList{"fail /v/bad", "fail /v/c", "plays", "fail /v/a"}
                                               << true;
        QTest::newRow("the stored video is no entry") << list << QStringList{"fail /stored.mpg"} << true;
        QTest::newRow("an entry listed twice")
            << QStringList{"/v/x", "/v/y", "/v/x"} << QStringList{"fail /v/x", "fail /v/y"} << false;
        // With an empty list, failing the empty name already covers every entry, so the screen
        // stops.
        QTest::newRow("empty list") << QStringList{} << QStringList{"fail "} << false;
    }
    void failedClipsAndGoingOn()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, events);
        QFETCH(bool, goesOn);
        m_list = list;
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        // This stays true if no failure is reported; mid(5) cuts the "fail " prefix off each
        // event.
        bool last = true;
        for (const QString &event : events) {
            if (event == QLatin1String("plays"))
                choice.clipPlays();
            else
                last = choice.clipFailed(event.mid(5));
        }
        QCOMPARE(last, goesOn);
    }

    void listWithNothingPlayableIsTriedOnce_data()
    {
        QTest::addColumn<bool>("randomOrder");
        QTest::addColumn<int>("maxPicks");
        // In order, the four entries take exactly four picks. At random, 200 picks is only an
        // upper bound for repeated draws.
        QTest::newRow("in order") << false << 4;
        // Random picks may repeat; still every entry is tried before the end.
        QTest::newRow("at random") << true << 200;
    }
    void listWithNothingPlayableIsTriedOnce()
    {
        // As a screen does: each clip that fails is passed over like one at its end.
        QFETCH(bool, randomOrder);
        QFETCH(int, maxPicks);
        m_list = {"/v/0", "/v/1", "/v/2", "/v/3"};
        // A real generator is used here, so the random row depends on the draws reaching every
        // entry within the bound.
        Randomizer clock; // re-seeded from the clock, as on a screen
        VideoChoice choice(
            {[this] { return int(m_list.size()); },
             [this](int i) { return i >= 0 && i < m_list.size() ? m_list[i] : QString(); }},
            {[this](const QString &name) {
                 m_current = name;
                 m_played << name;
             },
             [this] { return m_current; }},
            clock);
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        choice.firstPick(randomOrder);
        choice.putVideo(QStringLiteral("/stored.mpg"));
        // The record restarts with the name putVideo left, so only the names tried in the loop are
        // compared.
        m_played.clear();
        m_played << m_current;
        // The loop stops when clipFailed says to stop, or once more than maxPicks names were
        // played, which the next check then reports.
        while (choice.clipFailed(m_current) && m_played.size() <= maxPicks)
            choice.pickNext(randomOrder);
        QVERIFY2(m_played.size() <= maxPicks, qPrintable(QString::number(m_played.size())));
        // It stopped because every entry was tried.
        QCOMPARE(QSet<QString>(m_played.cbegin(), m_played.cend()), QSet<QString>(m_list.cbegin(), m_list.cend()));
    }

    void listReadAgainShorterStartsOver()
    {
        m_list = {"/v/0", "/v/1", "/v/2", "/v/3"};
        VideoChoice choice = make();
        choice.setFlags(false, QStringLiteral("/stored.mpg"));
        choice.firstPick(false);
        choice.putVideo(QStringLiteral("/stored.mpg"));
        // After putVideo the index is 2, so this end plays /v/2 and moves the index to 3.
        choice.pickNext(false); // plays 2, index 3
        m_list = {"/w/0", "/w/1"}; // the playlist file was read again after a refused password
        // Index 3 is past the two new entries, so the choice starts over at entry 0 instead of
        // handing on an empty name.
        choice.pickNext(false);
        QCOMPARE(m_current, QStringLiteral("/w/0"));
        choice.pickNext(false);
        QCOMPARE(m_current, QStringLiteral("/w/1"));
    }
};

QTEST_APPLESS_MAIN(TestVideoChoice)
#include "tst_videochoice.moc"
