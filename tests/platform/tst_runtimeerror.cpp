/*
 * Tests rt::RuntimeError's number, text and message, and the ignoreErrors helpers that catch a
 * thrown RuntimeError. It also tests handler, which turns an escaping error into a critical
 * message box and a fatal end of the program. Boxes are read back from a MessageBoxRecorder. init
 * clears the recorder and resets the program state before each test, so the ending flag and end
 * status set by one handler test do not carry into the next.
 */
#include "platform/core/runtimeerror.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace rt;

// Run-time errors, the step-by-step ignoring of them, and the handler boundary.
class TestRuntimeError : public QObject
{
    Q_OBJECT

private:
    testkit::MessageBoxRecorder m_boxes;

private slots:
    void init()
    {
        m_boxes.clear();
        // Without the reset, ending() would still be true from an earlier handler test.
        testkit::resetProgramState();
    }

    void messageNamesNumberTextAndSetting()
    {
        const RuntimeError e = RuntimeError(ErrTypeMismatch).withSetting(QStringLiteral("MouseSensitivity"), QStringLiteral("abc"));
        QCOMPARE(e.number(), 13);
        QCOMPARE(e.text(), QStringLiteral("Type mismatch"));
        QVERIFY(e.message().contains(QStringLiteral("Run-time error '13'")));
        QVERIFY(e.message().contains(QStringLiteral("\"MouseSensitivity\"")));
        QVERIFY(e.message().contains(QStringLiteral("\"abc\"")));
        QCOMPARE(RuntimeError(ErrOverflow).text(), QStringLiteral("Overflow"));
        QCOMPARE(RuntimeError(ErrDeviceUnavailable).text(), QStringLiteral("Device unavailable"));
        QCOMPARE(RuntimeError(ErrPathNotFound).text(), QStringLiteral("Path not found"));
    }

    void ignoringErrorsSkipsOnlyTheFailingStep()
    {
        QStringList ran;
        // The steps run in order. The throwing step is caught, and the step after it still runs.
        ignoreErrorsStepByStep({
            [&] { ran << "one"; },
            [&] { throw RuntimeError(ErrOverflow); },
            [&] { ran << "three"; },
        });
        QCOMPARE(ran, QStringList({"one", "three"}));
        // ignoreErrors returns false when its callable threw a RuntimeError and true when it
        // returned normally.
        QVERIFY(!ignoreErrors([] { throw RuntimeError(ErrTypeMismatch); }));
        QVERIFY(ignoreErrors([] {}));
    }

    void errorAtTheBoundaryShowsTheBoxAndEndsNonZero()
    {
        int exitStatus = -1;
        bool laterHandlerRan = false;
        // Both handlers are queued with a 0 ms delay, so once exec starts they run in the order
        // they were posted.
        QTimer::singleShot(0, [] {
            handler([] { throw RuntimeError(ErrTypeMismatch).withSetting(QStringLiteral("GradOn"), QStringLiteral("x")); });
        });
        // A timer that fires after the error must not run its handler.
        QTimer::singleShot(0, [&] { handler([&] { laterHandlerRan = true; }); });
        // This timer is a guard. If the error did not end the loop, exec returns 99 after 5 s and
        // the FatalExitStatus comparison fails.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        exitStatus = QCoreApplication::exec();
        QCOMPARE(exitStatus, FatalExitStatus);
        QVERIFY(!laterHandlerRan);
        // Exactly one box: the second handler neither ran nor showed anything.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, AppTitle);
        QVERIFY(m_boxes[0].style & MsgBoxCritical);
        QVERIFY(m_boxes[0].text.contains(QStringLiteral("\"GradOn\"")));
        QVERIFY(ending());
        QCOMPARE(endStatus(), FatalExitStatus);
    }

    void errorOutsideAnEventLoopIsRememberedForMain()
    {
        // No event loop is running here. handler must instead record the fatal status in ending()
        // and endStatus() for main to read.
        handler([] { throw RuntimeError(ErrOverflow); });
        QVERIFY(ending());
        QCOMPARE(endStatus(), FatalExitStatus);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes[0].text.contains(QStringLiteral("Overflow")));
    }

    void boxWithoutTitleCarriesTheApplicationTitle()
    {
        // With no title argument the box takes AppTitle. Passing SoftwareTitle gives the other
        // title string.
        msgBox(QStringLiteral("x"));
        msgBox(QStringLiteral("y"), MsgBoxInformation, SoftwareTitle);
        QCOMPARE(m_boxes[0].title, QStringLiteral("SCRNSAVE:Quorlix Video Screensaver"));
        QCOMPARE(m_boxes[1].title, QStringLiteral("Quorlix Software Video Screensaver"));
    }
};

QTEST_MAIN(TestRuntimeError)
#include "tst_runtimeerror.moc"
