/*
 * Unit-tests the guard's decision logic and its line protocol with the playing side. GuardState is
 * fed a small script of timed words through run, and each row compares the actions returned (other
 * than none), the final phase and the exit status. guardlink::Reader is fed byte chunks to show
 * that only complete newline-ended lines become messages. The playing-side calls attach, covered,
 * mayEnd and finish write to one end of a socket pair, and the bytes read at the other end are
 * compared with what each row expects. The last test closes the reading end first, to show that
 * writing neither kills nor blocks the process.
 */
#include "guard/guardstate.h"
#include "platform/core/guardlink.h"

#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

using guard::Action;
using guard::GuardState;
using guard::Phase;
using guardlink::Message;

// Lets these enums be held in a QVariant, which QTest data columns need; Phase is used as one.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Phase)

namespace {

// Gives the short words that the rows' expected lists use; the final return is reached only for a
// value outside the enumerators.
QString name(Action a)
{
    switch (a) {
    case Action::None: return QStringLiteral("none");
    case Action::PlaceCover: return QStringLiteral("cover");
    case Action::TakeOver: return QStringLiteral("take-over");
    case Action::KillAndTakeOver: return QStringLiteral("kill+take-over");
    case Action::ForwardEnd: return QStringLiteral("forward-end");
    case Action::KillAndEnd: return QStringLiteral("kill+end");
    case Action::End: return QStringLiteral("end");
    }
    return {};
}

// Runs a script of events, one a word: "H@t" heartbeat, "C<id>@t" covered,
// "E@t" may end, "tick@t", "gone:<status>", "term", "ok" (password right).
// Gives the actions other than none, in order.
QStringList run(GuardState &state, const QString &script)
{
    QStringList actions;
    for (const QString &word : script.split(u' ', Qt::SkipEmptyParts)) {
        // Words without '@' (gone:, term, ok) give an empty section, so at is 0 for them; the
        // calls those words make take no time anyway.
        const qint64 at = word.section(u'@', 1).toLongLong();
        const QString event = word.section(u'@', 0, 0);
        Action a = Action::None;
        if (event == u"H")
            a = state.message({Message::Kind::Heartbeat, 0}, at);
        else if (event.startsWith(u'C'))
            a = state.message({Message::Kind::Covered, event.mid(1).toUInt()}, at);
        else if (event == u"E")
            a = state.message({Message::Kind::MayEnd, 0}, at);
        else if (event == u"tick")
            a = state.tick(at);
        else if (event.startsWith(u"gone:"))
            a = state.playerGone(event.mid(5).toInt());
        else if (event == u"term")
            a = state.endRequested();
        else if (event == u"ok")
            a = state.passwordAccepted();
        else
            qFatal("unknown event %s", qPrintable(word));
        // None is dropped, so a row lists only the actions the guard actually took.
        if (a != Action::None)
            actions << name(a);
    }
    return actions;
}

} // namespace

class TestGuardState : public QObject
{
    Q_OBJECT

private slots:
    void decisions_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<int>("status");
        const auto list = [](const char *s) { return QString::fromLatin1(s).split(u' ', Qt::SkipEmptyParts); };
        QTest::newRow("right password on the screen") << "H@0 C7@10 E@900 gone:0" << list("cover end") << Phase::Ended << 0;
        QTest::newRow("crash while covered") << "H@0 C7@10 gone:139" << list("cover take-over") << Phase::Locked << 0;
        QTest::newRow("error end while covered") << "H@0 C7@10 gone:1" << list("cover take-over") << Phase::Locked << 0;
        QTest::newRow("locked, then the password") << "H@0 C7@10 gone:134 ok" << list("cover take-over end")
                                                   << Phase::Ended << 0;
        QTest::newRow("crash before covering") << "H@0 gone:139" << list("take-over") << Phase::Locked << 0;
        QTest::newRow("nothing to show") << "H@0 E@5 gone:0" << list("end") << Phase::Ended << 0;
        QTest::newRow("the player's status on a granted end") << "H@0 C1@1 E@2 gone:3" << list("cover end")
                                                               << Phase::Ended << 3;
        // Heartbeats every 2500 ms keep each silence under 3000 ms, up to the last tick 2900 ms
        // after H@5000.
        QTest::newRow("heartbeats keep it alive") << "H@0 C7@0 H@2500 H@5000 tick@7900" << list("cover")
                                                  << Phase::Covered << 0;
        QTest::newRow("silent while covered: hung") << "H@0 C7@10 tick@3010 tick@3011" << list("cover kill+take-over")
                                                    << Phase::Locked << 0;
        // Before a cover, 20000 ms of silence is not a hang; the shorter limit applies only once
        // covered.
        QTest::newRow("slow start-up is no hang") << "H@0 tick@20000 H@25000 C2@26000 tick@28000" << list("cover")
                                                  << Phase::Covered << 0;
        QTest::newRow("no word at all") << "tick@30000 tick@30001" << list("kill+take-over") << Phase::Locked << 0;
        QTest::newRow("start-up hangs") << "H@0 tick@30001" << list("kill+take-over") << Phase::Locked << 0;
        // Words after the kill change nothing: the phase stays Locked and the status is 0, not the
        // player's 9.
        QTest::newRow("words after a kill") << "H@0 C7@0 tick@4000 C8@4001 E@4002 gone:9" << list("cover kill+take-over")
                                            << Phase::Locked << 0;
        QTest::newRow("ended from outside") << "H@0 C7@0 term gone:0" << list("cover forward-end end") << Phase::Ended << 0;
        QTest::newRow("ended from outside, the player hangs") << "H@0 C7@0 H@100 term tick@3000 tick@3101"
                                                              << list("cover forward-end kill+end") << Phase::Ended << 0;
        QTest::newRow("ended from outside while ending") << "H@0 C7@0 E@5 term gone:2" << list("cover end")
                                                         << Phase::Ended << 0;
        QTest::newRow("ended from outside while locked") << "H@0 C7@0 gone:139 term" << list("cover take-over end")
                                                         << Phase::Ended << 0;
        QTest::newRow("hangs while ending") << "H@0 C7@0 E@10 tick@3011" << list("cover kill+end") << Phase::Ended << 0;
        // A password while covered, not locked, leads to no action.
        QTest::newRow("a password only counts when locked") << "H@0 C7@0 ok" << list("cover") << Phase::Covered << 0;
    }
    void decisions()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, actions);
        QFETCH(Phase, phase);
        QFETCH(int, status);
        // The rows' times are set against the two limits given here: for example "start-up hangs"
        // kills at 30001 ms, and "hangs while ending" kills 3001 ms after E@10.
        GuardState state(0, {30000, 3000});
        QCOMPARE(run(state, script), actions);
        QCOMPARE(state.phase(), phase);
        QCOMPARE(state.exitStatus(), status);
    }

    void coverGoesUnderTheWindowNamed()
    {
        // Built with its default limits; nothing in this test depends on timing.
        GuardState state(0);
        run(state, QStringLiteral("H@0"));
        QVERIFY(!state.everCovered());
        // 4294967295, the largest 32-bit value, must survive as a window id; the crash then leaves
        // the cover id and the covered record to check.
        run(state, QStringLiteral("C4294967295@1 gone:139"));
        QCOMPARE(state.coverBelow(), 4294967295u);
        QVERIFY(state.everCovered());
    }

    void readerTakesWholeLinesOnly()
    {
        guardlink::Reader reader;
        // "C 12" has no newline yet, so only the heartbeat comes out and "C 12" waits in the
        // reader.
        auto messages = reader.feed("H\nC 12");
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(messages[0].kind, Message::Kind::Heartbeat);
        // "34" completes "C 1234", while "E" waits for its newline.
        messages = reader.feed("34\nE");
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(messages[0].kind, Message::Kind::Covered);
        QCOMPARE(messages[0].window, 1234u);
        messages = reader.feed("\n");
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(messages[0].kind, Message::Kind::MayEnd);
        // Nonsense, a window id out of range and a line that never ends are no messages.
        QVERIFY(reader.feed("X\nC abc\nC 4294967296\nC\n").empty());
        // 300 bytes with no newline make no message.
        QVERIFY(reader.feed(QByteArray(300, 'H')).empty());
        // The first newline ends that over-long line without a message; only the following H
        // counts.
        messages = reader.feed("\nH\n");
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(messages[0].kind, Message::Kind::Heartbeat);
    }

    void playingSideSaysWhatHappened_data()
    {
        QTest::addColumn<bool>("covers");
        QTest::addColumn<bool>("passwordRight");
        QTest::addColumn<QByteArray>("written");
        // finish alone, with no cover, sends E, so the guard may let the end go through.
        QTest::newRow("nothing covered: the end may open") << false << false << QByteArray("E\n");
        QTest::newRow("covered, right password") << true << true << QByteArray("C 42\nE\n");
        // Covered and ended without the password: finish adds nothing, so the guard sees no E.
        QTest::newRow("covered, ended without it") << true << false << QByteArray("C 42\n");
    }
    void playingSideSaysWhatHappened()
    {
        QFETCH(bool, covers);
        QFETCH(bool, passwordRight);
        QFETCH(QByteArray, written);
        int line[2];
        // line[1] is the playing side's end and line[0] the guard's.
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, line), 0);
        guardlink::attach(line[1]);
        if (covers)
            guardlink::covered(42);
        if (passwordRight)
            guardlink::mayEnd();
        guardlink::finish();
        guardlink::detachForTests();
        QByteArray got;
        char buffer[64];
        ssize_t n = 0;
        // read returns 0 only after every descriptor for line[1] is closed, so this loop waits for
        // the playing side to let go of its end.
        while ((n = ::read(line[0], buffer, sizeof buffer)) > 0)
            got.append(buffer, n);
        ::close(line[0]);
        QCOMPARE(got, written);
    }

    void playingSideSurvivesAGoneGuard()
    {
        int line[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, line), 0);
        ::close(line[0]);
        guardlink::attach(line[1]);
        // No SIGPIPE, no block: the screen saver goes on without its guard.
        guardlink::covered(1);
        guardlink::mayEnd();
        guardlink::detachForTests();
    }
};

QTEST_GUILESS_MAIN(TestGuardState)
#include "tst_guardstate.moc"
