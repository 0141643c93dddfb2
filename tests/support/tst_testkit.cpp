/*
 * Tests the test-support kit that other tests depend on. Sandbox must swap the XDG folders and
 * reset program state, MessageBoxRecorder must capture and answer message boxes, control<T> must
 * look up widgets, Clips must build video files through ffmpeg, and near must compare colours. The
 * failure cases belong in a second class, Failures, which is run by restarting this same
 * executable as a child process. main reads ScenarioVariable to choose which class to execute. The
 * parent then inspects the child's merged output for each expected failure message. Both classes
 * use the Form fixture.
 */
#include "platform/core/runtimeerror.h"
#include "platform/cursorcounter.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "settings/settingsstore.h"
#include "support/clips.h"
#include "support/colours.h"
#include "support/controls.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// runFailure sets this to "failures" in the child's environment, and main tests it to run Failures
// instead of TestTestKit.
const char *const ScenarioVariable = "QUORLIX_TESTKIT_SCENARIO";

// finished is false when the child outlives the 30-second wait. passed is true only for a normal
// exit with code zero, so a crash counts as not passed.
struct ChildRun
{
    bool finished = false;
    bool passed = false;
    QString output;
};

// Runs one function of `Failures` in a child, where failing is the point.
ChildRun runFailure(const char *function)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ScenarioVariable), QStringLiteral("failures"));
    child.setProcessEnvironment(env);
    // Output is merged so the parent can search QTest's report and the kit's messages in one
    // string.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The lone argument is a QTest function name, so the child runs only that one Failures slot.
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    ChildRun run;
    run.finished = child.waitForFinished(30000);
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

// The frame of `clip` shown `at` seconds in, as ffmpeg decodes it.
QImage frameAt(testkit::Clips &clips, const QString &clip, double at)
{
    // Each call writes to the same frame.png, so every frame overwrites the last one read.
    const QString png = clips.path(QStringLiteral("frame.png"));
    // Putting -ss before -i makes ffmpeg seek before decoding. On failure a null QImage is
    // returned, and callers report clips.error().
    if (!clips.ffmpeg({QStringLiteral("-ss"), QString::number(at), QStringLiteral("-i"), clip,
                       QStringLiteral("-frames:v"), QStringLiteral("1"), png}))
        return {};
    return QImage(png);
}

// A form with a few named controls.
struct Form
{
    // form is declared first so that it exists when the child widgets below are built with it as
    // their parent; it then deletes them when it goes.
    QWidget form;
    QPushButton *ok = new QPushButton(QStringLiteral("Ok"), &form);
    QLabel *label = new QLabel(&form);
    QCheckBox *twin1 = new QCheckBox(&form);
    QCheckBox *twin2 = new QCheckBox(&form);
    Form()
    {
        form.setObjectName(QStringLiteral("frmTest"));
        ok->setObjectName(QStringLiteral("Command1"));
        label->setObjectName(QStringLiteral("Label1"));
        twin1->setObjectName(QStringLiteral("Check1"));
        // Both checkboxes deliberately share one name, so a lookup for "Check1" finds two matches.
        twin2->setObjectName(QStringLiteral("Check1"));
    }
};

} // namespace

// The test kit itself: what the other tests lean on must hold.
class TestTestKit : public QObject
{
    Q_OBJECT

private slots:
    void sandboxGivesFoldersAndPutsTheEnvironmentBack()
    {
        // The variables are made to differ from the sandbox's values, including one left unset, so
        // the later checks can prove they are restored exactly.
        qputenv("XDG_CONFIG_HOME", "/nonexistent/config");
        qunsetenv("XDG_DATA_HOME");
        qputenv("XSCREENSAVER_WINDOW", "0x400001");
        QString root;
        {
            const testkit::Sandbox sandbox;
            QVERIFY(sandbox.isValid());
            root = sandbox.path();
            QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), sandbox.configHome());
            QCOMPARE(qEnvironmentVariable("XDG_DATA_HOME"), sandbox.dataHome());
            QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), sandbox.runtimeDir());
            // The sandbox also clears this variable.
            QVERIFY(!qEnvironmentVariableIsSet("XSCREENSAVER_WINDOW"));
            QCOMPARE(settingsFilePath(QStringLiteral("quorlix")), sandbox.configHome() + QStringLiteral("/quorlix/quorlix.ini"));
            QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), sandbox.dataHome());
            const QFileDevice::Permissions runtime = QFileInfo(sandbox.runtimeDir()).permissions();
            QVERIFY(runtime.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            // The runtime folder must carry owner bits only (mode 0700), as the XDG base-directory
            // spec requires.
            QVERIFY(!(runtime & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)));
            {
                // One inside another puts back the outer one's folders.
                const testkit::Sandbox inner;
                QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), inner.configHome());
            }
            QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), sandbox.configHome());
        }
        // Restoring brings back the prior value, keeps an unset variable unset, and deletes the
        // sandbox's root folder.
        QCOMPARE(qgetenv("XDG_CONFIG_HOME"), QByteArray("/nonexistent/config"));
        QVERIFY(!qEnvironmentVariableIsSet("XDG_DATA_HOME"));
        QCOMPARE(qgetenv("XSCREENSAVER_WINDOW"), QByteArray("0x400001"));
        QVERIFY(!QFileInfo::exists(root));
        // Removed so later tests do not inherit it.
        qunsetenv("XSCREENSAVER_WINDOW");
    }

    void sandboxStartsTheProgramStateAfresh()
    {
        // Dirties every piece of state the sandbox resets: an ending with status 3, no quitting on
        // the last form, and the cursor hidden twice.
        rt::beginEnding(3);
        forms::quitWhenNoneLoaded(false);
        ShowCursor(false);
        ShowCursor(false);
        QVERIFY(QGuiApplication::overrideCursor());
        {
            const testkit::Sandbox sandbox;
            QVERIFY(!rt::ending());
            QCOMPARE(rt::endStatus(), 0);
            QCOMPARE(cursorCount(), 0);
            QVERIFY(!QGuiApplication::overrideCursor());
            // The last form going ends the program again, as at a start.
            auto *form = new QWidget;
            forms::track(form);
            delete form;
            // QTRY_VERIFY keeps processing events while it polls, because the ending may only
            // begin from the event loop.
            QTRY_VERIFY(rt::ending());
            forms::quitWhenNoneLoaded(false);
            ShowCursor(false);
        }
        // Leaving the sandbox also resets to a fresh start rather than restoring the state from
        // before it. The cursor count is 0, not -2, and the last form going ends the program even
        // though quitWhenNoneLoaded(false) was set earlier.
        QVERIFY(!rt::ending());
        QCOMPARE(cursorCount(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        auto *form = new QWidget;
        forms::track(form);
        delete form;
        QTest::qWait(50);
        QVERIFY(rt::ending());
        // Clears the ending just begun so it does not leak into later tests.
        testkit::resetProgramState();
    }

    void recorderTakesEveryBoxAndAnswersAsScripted()
    {
        testkit::MessageBoxRecorder boxes;
        // Scripted answers are consumed in order by the next boxes. The third box has none left
        // and gets MsgBoxOk.
        boxes.answerNext({rt::MsgBoxNo, rt::MsgBoxCancel});
        QCOMPARE(rt::msgBox(QStringLiteral("one"), rt::MsgBoxYesNo | rt::MsgBoxQuestion, QStringLiteral("T")),
                 int(rt::MsgBoxNo));
        QCOMPARE(rt::msgBox(QStringLiteral("two"), rt::MsgBoxYesNoCancel), int(rt::MsgBoxCancel));
        QCOMPARE(rt::msgBox(QStringLiteral("three")), int(rt::MsgBoxOk));
        boxes.setDefaultAnswer(rt::MsgBoxYes);
        QCOMPARE(rt::msgBox(QStringLiteral("four"), rt::MsgBoxYesNo), int(rt::MsgBoxYes));
        QCOMPARE(boxes.size(), 4);
        QCOMPARE(boxes[0].text, QStringLiteral("one"));
        QCOMPARE(boxes[0].style, rt::MsgBoxYesNo | rt::MsgBoxQuestion);
        QCOMPARE(boxes[0].title, QStringLiteral("T"));
        // Leaving out the title records rt::AppTitle.
        QCOMPARE(boxes[1].title, rt::AppTitle);
        QCOMPARE(boxes.last().text, QStringLiteral("four"));
        {
            // A recorder made later takes the boxes until it goes.
            testkit::MessageBoxRecorder inner(rt::MsgBoxCancel);
            QCOMPARE(rt::msgBox(QStringLiteral("inner")), int(rt::MsgBoxCancel));
            QCOMPARE(inner.size(), 1);
        }
        rt::msgBox(QStringLiteral("five"));
        // The outer count goes from 4 to 5, showing it did not record "inner".
        QCOMPARE(boxes.size(), 5);
        boxes.clear();
        QVERIFY(boxes.isEmpty());
    }

    void recorderNotesTheEndingAndWhatHappensWhileABoxIsUp()
    {
        testkit::MessageBoxRecorder boxes;
        QStringList seenWhileUp;
        // The callback runs once for each box while that box is shown. The first call begins an
        // ending.
        boxes.setWhileShown([&](const rt::MessageBoxRequest &request) {
            seenWhileUp << request.text;
            if (request.text == u"first")
                rt::beginEnding(5);
        });
        rt::msgBox(QStringLiteral("first"));
        rt::msgBox(QStringLiteral("second"));
        QCOMPARE(seenWhileUp, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
        // endingAt(0) is false even though its own callback began the ending, so the flag reflects
        // the state when the box came up. Box 1 was shown after that and is true.
        QVERIFY(!boxes.endingAt(0));
        QVERIFY(boxes.endingAt(1));
        boxes.clear();
        rt::msgBox(QStringLiteral("third"));
        QCOMPARE(seenWhileUp.size(), 3);
        // clear() resets indices but not the ending, so the new box 0 sees it.
        QVERIFY(boxes.endingAt(0));
        testkit::resetProgramState();
    }

    void recorderOutlivesTheSandboxesResets()
    {
        // Made before the sandbox, so it must keep recording through the sandbox's teardown and
        // resetProgramState.
        testkit::MessageBoxRecorder boxes;
        {
            const testkit::Sandbox sandbox;
            rt::msgBox(QStringLiteral("in"));
        }
        testkit::resetProgramState();
        rt::msgBox(QStringLiteral("after"));
        QCOMPARE(boxes.size(), 2);
    }

    void controlFindsTheNamedChildOfItsClass()
    {
        Form f;
        QCOMPARE(testkit::control<QPushButton>(&f.form, QStringLiteral("Command1")), f.ok);
        // Asking for the base class QAbstractButton still returns the push button.
        QCOMPARE(testkit::control<QAbstractButton>(&f.form, QStringLiteral("Command1")), f.ok);
        QCOMPARE(testkit::control<QWidget>(&f.form, QStringLiteral("Label1")), f.label);
    }

    void failuresAreClear_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("message");
        // When true, the output must cite this file's location, meaning the failure is reported at
        // the test's call rather than inside the kit.
        QTest::addColumn<bool>("atTheTestsLine");
        QTest::newRow("missing control") << "missingControl"
                                         << "QWidget has no control named \"Command9\" (a QPushButton was wanted)" << true;
        QTest::newRow("control of another class") << "controlOfAnotherClass"
                                                  << "QWidget's control \"Label1\" is a QLabel, not a QPushButton" << true;
        QTest::newRow("two controls of one name") << "twoControlsOfOneName"
                                                  << "QWidget has 2 controls named \"Check1\" of class QCheckBox" << true;
        QTest::newRow("a box nobody records") << "boxNobodyRecords"
                                              << "a message box no recorder took: [Quorlix Software Video Screensaver] hello"
                                              << false;
    }

    void failuresAreClear()
    {
        QFETCH(QString, function);
        QFETCH(QString, message);
        QFETCH(bool, atTheTestsLine);
        const ChildRun run = runFailure(qPrintable(function));
        QVERIFY2(run.finished, qPrintable(run.output));
        QVERIFY2(!run.passed, qPrintable(run.output));
        // "FAIL!  : Class::function()" is the line QTest prints for a failed function in its
        // plain-text output.
        QVERIFY2(run.output.contains(QStringLiteral("FAIL!  : Failures::%1()").arg(function)), qPrintable(run.output));
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        if (atTheTestsLine)
            QVERIFY2(run.output.contains(QStringLiteral("tst_testkit.cpp(")), qPrintable(run.output));
        // Nothing ran past the failure.
        QVERIFY2(!run.output.contains(QStringLiteral("went on")), qPrintable(run.output));
    }

    void solidClipIsMade()
    {
        testkit::Clips clips;
        // A 0.2-second red clip at 64x48, named inside the Clips folder.
        const QString clip = clips.solid(QStringLiteral("red.mpg"), QStringLiteral("red"), 0.2, QSize(64, 48));
        QVERIFY2(!clip.isEmpty(), qPrintable(clips.error()));
        QCOMPARE(clip, clips.path(QStringLiteral("red.mpg")));
        QVERIFY(QFileInfo(clip).size() > 0);
        // An unknown source yields an empty path, and error() names that source.
        QVERIFY(clips.make(QStringLiteral("bad.mpg"), QStringLiteral("nosuchsource"), 1).isEmpty());
        QVERIFY(clips.error().contains(QStringLiteral("nosuchsource")));
    }

    void clipOfTwoColoursByTurns_data()
    {
        QTest::addColumn<double>("at");
        QTest::addColumn<QColor>("colour");
        // With 0.25 s turns over 1 s, red covers 0–0.25 and 0.5–0.75, blue the rest. Each sample
        // sits mid-turn, e.g. 0.35 falls in the blue span 0.25–0.5, away from frame boundaries.
        QTest::newRow("first at the start") << 0.1 << QColor(Qt::red);
        QTest::newRow("second after one turn") << 0.35 << QColor(Qt::blue);
        QTest::newRow("first again") << 0.6 << QColor(Qt::red);
        QTest::newRow("second again") << 0.85 << QColor(Qt::blue);
    }

    void clipOfTwoColoursByTurns()
    {
        QFETCH(double, at);
        QFETCH(QColor, colour);
        testkit::Clips clips;
        const QString clip = clips.byTurns(QStringLiteral("turns.mpg"), Qt::red, Qt::blue, 0.25, 1, QSize(64, 48));
        QVERIFY2(!clip.isEmpty(), qPrintable(clips.error()));
        const QImage frame = frameAt(clips, clip, at);
        QVERIFY2(!frame.isNull(), qPrintable(clips.error()));
        // (32, 24) is the centre of the 64x48 frame.
        QVERIFY2(testkit::near(frame.pixelColor(32, 24), colour), qPrintable(frame.pixelColor(32, 24).name()));
    }

    void turnedClipIsUprightOncePlayedAsItAsks_data()
    {
        QTest::addColumn<int>("clockwise");
        QTest::addColumn<QSize>("upright");
        // Quarter turns swap width and height, while 180 keeps 320x240.
        QTest::newRow("90") << 90 << QSize(240, 320);
        QTest::newRow("180") << 180 << QSize(320, 240);
        QTest::newRow("270") << 270 << QSize(240, 320);
    }

    void turnedClipIsUprightOncePlayedAsItAsks()
    {
        QFETCH(int, clockwise);
        QFETCH(QSize, upright);
        testkit::Clips clips;
        const QString clip = clips.turned(QStringLiteral("turned.mp4"), clockwise);
        QVERIFY2(!clip.isEmpty(), qPrintable(clips.error()));
        // ffmpeg turns the picture as the file asks when it decodes it.
        const QImage frame = frameAt(clips, clip, 0.5);
        QVERIFY2(!frame.isNull(), qPrintable(clips.error()));
        QCOMPARE(frame.size(), upright);
        // Red must be in the upper quarter and blue in the lower. At 240x320 that means (120, 80)
        // is red and (120, 240) is blue.
        QVERIFY(testkit::near(frame.pixelColor(upright.width() / 2, upright.height() / 4), Qt::red));
        QVERIFY(testkit::near(frame.pixelColor(upright.width() / 2, upright.height() * 3 / 4), Qt::blue));
    }

    void nearComparesEachChannel_data()
    {
        QTest::addColumn<QColor>("actual");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same") << QColor(200, 10, 10) << 0 << true;
        // Each channel may differ by up to the tolerance inclusive: 200 - 160 = 40 passes and 200
        // - 159 = 41 fails.
        QTest::newRow("red at the edge") << QColor(160, 10, 10) << 40 << true;
        QTest::newRow("red beyond") << QColor(159, 10, 10) << 40 << false;
        QTest::newRow("green beyond") << QColor(200, 51, 10) << 40 << false;
        // The difference counts both ways: blue 0 against 10 differs by 10, over the tolerance of
        // 9.
        QTest::newRow("blue beyond, below") << QColor(200, 10, 0) << 9 << false;
    }

    void nearComparesEachChannel()
    {
        QFETCH(QColor, actual);
        QFETCH(int, tolerance);
        QFETCH(bool, expected);
        QCOMPARE(testkit::near(actual, QColor(200, 10, 10), tolerance), expected);
    }
};

// Run in a child: each of these must fail, clearly.
class Failures : public QObject
{
    Q_OBJECT

private slots:
    void missingControl()
    {
        Form f;
        // Only "Command9" is missing, and control must end the slot before the ->click on its
        // result.
        testkit::control<QPushButton>(&f.form, QStringLiteral("Command9"))->click();
        qInfo("went on");
    }

    void controlOfAnotherClass()
    {
        Form f;
        // "Label1" exists but is a QLabel, so the class check must fail.
        testkit::control<QPushButton>(&f.form, QStringLiteral("Label1"))->click();
        qInfo("went on");
    }

    void twoControlsOfOneName()
    {
        Form f;
        // Both twins match name and class, so the count of 2 is reported.
        testkit::control<QCheckBox>(&f.form, QStringLiteral("Check1"))->click();
        qInfo("went on");
    }

    void boxNobodyRecords()
    {
        const testkit::Sandbox sandbox;
        // Inside a sandbox with no recorder alive, the box must fail the test. The message carries
        // the title in brackets followed by the text.
        rt::msgBox(QStringLiteral("hello"), rt::MsgBoxOkOnly, rt::SoftwareTitle);
    }
};

int main(int argc, char *argv[])
{
    // QApplication rather than a core application, since both classes build widgets.
    QApplication app(argc, argv);
    if (qgetenv(ScenarioVariable) == "failures") {
        Failures failures;
        return QTest::qExec(&failures, argc, argv);
    }
    TestTestKit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_testkit.moc"
