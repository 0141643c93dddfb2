/*
 * Checks the counted pointer visibility that ShowCursor and cursorCount keep: a count below zero
 * puts a blank override cursor on the application, and message boxes show the pointer while they
 * are up. A MessageBoxRecorder catches each box, and its while-shown callback records whether the
 * pointer was blank at that moment. The callback can also run a step that changes the count during
 * the box, so a test can check what state is left once the box closes. init resets the sandbox,
 * the recorder and both fields before each test.
 */
#include "platform/core/runtimeerror.h"
#include "platform/cursorcounter.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <functional>

namespace {
// True only when an override cursor is set and has the blank shape; no override counts as shown.
bool pointerBlank()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::BlankCursor;
}

// Moves the count to wanted through repeated ShowCursor calls, up or down, since the count changes
// only through them here.
void setCount(int wanted)
{
    while (cursorCount() < wanted)
        ShowCursor(true);
    while (cursorCount() > wanted)
        ShowCursor(false);
}
} // namespace

using Step = std::function<void()>;
// Registered so std::function steps can be stored in QTest data columns.
Q_DECLARE_METATYPE(Step)

// The pointer the playback screens hide, and the boxes over which it shows
// whatever they hid.
class TestCursorCounter : public QObject
{
    Q_OBJECT

private:
    testkit::Sandbox m_sandbox;
    testkit::MessageBoxRecorder m_boxes;
    // Starts true, so a test in which no box is shown fails the check that the pointer was not
    // blank, rather than passing on the default.
    bool m_blankDuringBox = true;
    Step m_duringBox;

private slots:
    void initTestCase()
    {
        // Set once for the whole run; the callback reads the members, which is why init must reset
        // them between tests.
        m_boxes.setWhileShown([this](const rt::MessageBoxRequest &) {
            m_blankDuringBox = pointerBlank();
            if (m_duringBox)
                m_duringBox();
        });
    }

    void init()
    {
        m_sandbox.resetState();
        m_boxes.clear();
        m_blankDuringBox = true;
        m_duringBox = nullptr;
    }

    void countHidesThePointerBelowZero_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("blank");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("-1") << -1 << true;
        QTest::newRow("-51, as a screen leaves it") << -51 << true;
        QTest::newRow("51, as an unload leaves it") << 51 << false;
    }
    void countHidesThePointerBelowZero()
    {
        QFETCH(int, count);
        QFETCH(bool, blank);
        setCount(count);
        QCOMPARE(pointerBlank(), blank);
        // A count back at zero must remove the override entirely, not just give it a visible
        // shape.
        setCount(0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void pointerShowsOverEveryBox_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Step>("showBox");
        QTest::addColumn<Step>("duringBox");
        QTest::addColumn<bool>("blankAfter");
        const Step box = [] { rt::msgBox(QStringLiteral("The play list is full.")); };
        const Step fatal = [] { rt::handler([] { throw rt::RuntimeError(rt::ErrInvalidPropertyValue); }); };
        // With ShowCursor giving the count after each call, these loops stop just past 50 in
        // either direction: unload leaves 51 and hideAgain leaves -51.
        const Step unload = [] { while (ShowCursor(true) <= 50) {} };
        const Step hideAgain = [] { while (ShowCursor(false) >= -50) {} };
        QTest::newRow("box while a screen runs") << -51 << box << Step() << true;
        QTest::newRow("run-time error while a screen runs") << -51 << fatal << Step() << true;
        QTest::newRow("screen unloads while the box is up") << -51 << box << unload << false;
        QTest::newRow("screen hides again while the box is up") << 51 << box << Step(hideAgain) << true;
        QTest::newRow("box with the pointer shown") << 0 << box << Step() << false;
    }
    void pointerShowsOverEveryBox()
    {
        QFETCH(int, count);
        QFETCH(Step, showBox);
        QFETCH(Step, duringBox);
        QFETCH(bool, blankAfter);
        setCount(count);
        m_duringBox = duringBox;
        showBox();
        QVERIFY(!m_boxes.isEmpty());
        // The pointer must be visible over every box, and afterwards the blank state follows the
        // count the box left behind, so a count changed during the box decides the outcome.
        QVERIFY2(!m_blankDuringBox, "the pointer was blank over the box");
        QCOMPARE(pointerBlank(), blankAfter);
    }
};

// QTEST_MAIN makes a QApplication here, which the override cursor needs.
QTEST_MAIN(TestCursorCounter)
#include "tst_cursorcounter.moc"
