/*
 * Qt Test cases that run an MpvController without any window against clips from TestClips,
 * checking sizes, colours, ends, failures and teardown. Each test builds its own controller, sets
 * a target size and attaches QSignalSpy objects to videoSizeChanged, clipFailed and endOfClip
 * before calling open(), so no early signal is missed. Results are then awaited by polling
 * takeFrame() or waiting on the spies, always under a deadline. Frames are judged by their size
 * and by sampled pixel colours compared with near(), so small colour differences from decoding do
 * not fail a test.
 */
#include "player/mpvcontroller.h"
#include "support/colours.h"
#include "testclips.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using testkit::near;

// mpv's side of the player, without any window: what each kind of file does
// to the clip's state, the end of a clip, and a clean shutdown.
class TestMpvController : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and shared by every test; the _data functions use it too, which
    // works because QtTest runs initTestCase before any of them.
    std::unique_ptr<TestClips> m_clips;

    // Takes frames until one of `size` shows `colour` at its centre.
    static bool waitForFrame(MpvController &controller, QColor colour, QSize size, QImage &frame)
    {
        // Polls for up to 5000 ms and returns false only when that deadline passes without a
        // matching frame.
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            // A frame is skipped when takeFrame() gives none, when it has another size (such as
            // one drawn before a resize), or when its centre has not yet turned the expected
            // colour.
            if (controller.takeFrame(frame) && frame.size() == size
                && near(frame.pixelColor(frame.width() / 2, frame.height() / 2), colour))
                return true;
            // qWait runs the event loop between polls, so queued work from the controller can
            // arrive.
            QTest::qWait(10);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        m_clips = std::make_unique<TestClips>();
        // A failure here stops the whole run and shows the fixture's own error text.
        QVERIFY2(m_clips->isValid(), qPrintable(m_clips->error()));
    }

    void eachFormatDeliversFramesOfItsSize_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("MPEG-1 with sound") << m_clips->mpegRed() << QColor(Qt::red);
        QTest::newRow("AVI") << m_clips->aviGreen() << QColor(Qt::green);
        QTest::newRow("WMV") << m_clips->wmvBlue() << QColor(Qt::blue);
    }

    void eachFormatDeliversFramesOfItsSize()
    {
        QFETCH(QString, clip);
        QFETCH(QColor, colour);
        MpvController controller;
        // Only this test checks isAvailable(); the others assume it from here.
        QVERIFY(controller.isAvailable());
        controller.setTargetSize(QSize(200, 150));
        QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
        QSignalSpy failed(&controller, &MpvController::clipFailed);
        controller.open(clip);
        QVERIFY(sized.wait(5000));
        // The signal carries the clip's own size, 320x240, even though the target size asked for
        // is 200x150.
        QCOMPARE(sized.first().first().toSize(), QSize(320, 240));
        QVERIFY(controller.isPlayable());
        // Rendered at the size asked for, not the clip's.
        QImage frame;
        QVERIFY(waitForFrame(controller, colour, QSize(200, 150), frame));
        QCOMPARE(failed.count(), 0);
    }

    void turnedClipShowsUprightFromItsFirstFrame_data()
    {
        QTest::addColumn<int>("clockwise");
        QTest::addColumn<QSize>("shown");
        // A quarter turn swaps width and height, so 90 and 270 show 240x320, while 180 keeps
        // 320x240.
        QTest::newRow("90") << 90 << QSize(240, 320);
        QTest::newRow("180") << 180 << QSize(320, 240);
        QTest::newRow("270") << 270 << QSize(240, 320);
    }

    void turnedClipShowsUprightFromItsFirstFrame()
    {
        QFETCH(int, clockwise);
        QFETCH(QSize, shown);
        MpvController controller;
        // The target is set to the upright size, so every frame must match `shown` exactly.
        controller.setTargetSize(shown);
        QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
        QSignalSpy ends(&controller, &MpvController::endOfClip);
        controller.open(m_clips->turned(clockwise));
        // Every frame with a picture, from the first to the end, is red over blue.
        int frames = 0;
        QImage frame;
        QDeadlineTimer deadline(5000);
        // The loop ends on the first endOfClip or after 5 s, whichever comes first.
        while (ends.isEmpty() && !deadline.hasExpired()) {
            // All-black frames are not counted, so frames shown before the picture appears cannot
            // fail the checks below.
            if (controller.takeFrame(frame) && !allBlack(frame)) {
                ++frames;
                QCOMPARE(frame.size(), shown);
                // Red at a quarter of the height and blue at three quarters means the top is red
                // and the bottom blue, as an upright picture should be.
                QVERIFY(near(frame.pixelColor(shown.width() / 2, shown.height() / 4), Qt::red));
                QVERIFY(near(frame.pixelColor(shown.width() / 2, shown.height() * 3 / 4), Qt::blue));
            }
            QTest::qWait(5);
        }
        // Reaching this line with no end means the 5 s deadline ran out first.
        QCOMPARE(ends.count(), 1);
        QVERIFY(frames > 0);
        // One size, the shown one.
        QCOMPARE(sized.count(), 1);
        QCOMPARE(sized.first().first().toSize(), shown);
        QCOMPARE(controller.videoSize(), shown);
    }

    void frameFollowsTheTargetSize()
    {
        MpvController controller;
        controller.setTargetSize(QSize(320, 240));
        controller.open(m_clips->mpegRed());
        QImage frame;
        QVERIFY(waitForFrame(controller, Qt::red, QSize(320, 240), frame));
        // The 200 ms pause lets the stop settle, so the 640x480 frame checked below comes from the
        // held picture being drawn again rather than from playback.
        controller.stop();
        QTest::qWait(200);
        // Held still, the frame is drawn again at the new size.
        controller.setTargetSize(QSize(640, 480));
        QVERIFY(waitForFrame(controller, Qt::red, QSize(640, 480), frame));
    }

    void endOfClipOncePerEndThenStandsAtStartAndRunPlaysAgain()
    {
        MpvController controller;
        controller.setTargetSize(QSize(320, 240));
        QSignalSpy ends(&controller, &MpvController::endOfClip);
        QSignalSpy failed(&controller, &MpvController::clipFailed);
        controller.open(m_clips->shortClip());
        QVERIFY(ends.wait(5000));
        QCOMPARE(ends.count(), 1);
        QVERIFY(controller.isPlayable());
        // After its end the clip returns to near its start; QTRY polls for up to 2 s for that.
        QTRY_VERIFY_WITH_TIMEOUT(controller.position() < 0.05, 2000);
        // It stays at its start: no second end without a Run.
        QTest::qWait(1000);
        QCOMPARE(ends.count(), 1);
        QVERIFY(controller.position() < 0.05);

        controller.run();
        // Seeing the position move past 0.1 first proves Run restarted playback, so the end
        // awaited next is a new one and not a late copy of the first.
        QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 0.1, 2000);
        QVERIFY(ends.wait(5000));
        QCOMPARE(ends.count(), 2);
        controller.run();
        QVERIFY(ends.wait(5000));
        QCOMPARE(ends.count(), 3);
        QCOMPARE(failed.count(), 0);
    }

    void noEndWhenLoadedReplacedOrStopped()
    {
        MpvController controller;
        controller.setTargetSize(QSize(320, 240));
        QSignalSpy ends(&controller, &MpvController::endOfClip);
        QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
        controller.open(m_clips->shortClip());
        QVERIFY(sized.wait(5000));
        // Replaced before its end by a 1 s clip, which is stopped early.
        controller.open(m_clips->mpegRed());
        QVERIFY(sized.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 0.1, 2000);
        controller.stop();
        // A tolerance of 0.1 on this value allows for a small settling of the position after
        // stop().
        const double stoppedAt = controller.position();
        // 1.5 s is longer than the 1 s clip, so if it were still playing it would have ended
        // within this wait.
        QTest::qWait(1500);
        QCOMPARE(ends.count(), 0);
        QVERIFY(controller.position() < stoppedAt + 0.1);
        // Run goes on from there to the end.
        controller.run();
        QVERIFY(ends.wait(5000));
        QCOMPARE(ends.count(), 1);
    }

    void stopBeforeTheClipOpensHoldsIt()
    {
        MpvController controller;
        controller.setTargetSize(QSize(320, 240));
        QSignalSpy ends(&controller, &MpvController::endOfClip);
        QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
        controller.open(m_clips->shortClip());
        // stop() comes straight after open(), before the clip has loaded; the size signal still
        // has to arrive, but playback must stay held at the start.
        controller.stop();
        QVERIFY(sized.wait(5000));
        QTest::qWait(1000);
        QCOMPARE(ends.count(), 0);
        QVERIFY(controller.position() < 0.05);
        controller.run();
        QVERIFY(ends.wait(5000));
    }

    void badInputFailsQuietly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << m_clips->missing();
        // A null QString, which must fail like any other bad path.
        QTest::newRow("empty name") << QString();
        QTest::newRow("directory") << m_clips->directory();
        QTest::newRow("named pipe") << m_clips->pipe();
        QTest::newRow("text file") << m_clips->textFile();
        QTest::newRow("random bytes") << m_clips->randomBytes();
        QTest::newRow("truncated clip") << m_clips->truncated();
        QTest::newRow("video track that does not decode") << m_clips->undecodable();
        QTest::newRow("sound only") << m_clips->audioOnly();
        QTest::newRow("still picture") << m_clips->stillPicture();
        QTest::newRow("playlist file") << m_clips->playlist();
    }

    void badInputFailsQuietly()
    {
        QFETCH(QString, path);
        MpvController controller;
        controller.setTargetSize(QSize(320, 240));
        QSignalSpy failed(&controller, &MpvController::clipFailed);
        QSignalSpy ends(&controller, &MpvController::endOfClip);
        QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
        controller.open(path);
        // Exactly one clipFailed is expected within 5 s; QTRY polls until the count reaches 1.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        QVERIFY(!controller.isPlayable());
        // As long as any clip it could have led to.
        QTest::qWait(1000);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(ends.count(), 0);
        QCOMPARE(sized.count(), 0);
        QVERIFY(!controller.isPlayable());
        // After a failure the video size is an empty QSize, not the size of any earlier clip.
        QCOMPARE(controller.videoSize(), QSize());

        // The same core goes on to play a good clip.
        controller.open(m_clips->shortClip());
        QVERIFY(sized.wait(5000));
        QVERIFY(controller.isPlayable());
    }

    void failingClipReplacingAGoodOneClearsItsState()
    {
        MpvController controller;
        controller.setTargetSize(QSize(320, 240));
        QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
        QSignalSpy ends(&controller, &MpvController::endOfClip);
        controller.open(m_clips->mpegRed());
        QVERIFY(sized.wait(5000));
        QVERIFY(controller.isPlayable());
        controller.open(m_clips->missing());
        // Checked straight after open(), with no wait, so clearing the state of the good clip must
        // happen within the call itself.
        QVERIFY(!controller.isPlayable());
        QCOMPARE(controller.videoSize(), QSize());
        // The wait is longer than the red clip, so an end left over from it would show up here.
        QTest::qWait(1500);
        QCOMPARE(ends.count(), 0);
    }

    void onlyTheLastOfQuickReplacementsCounts()
    {
        MpvController controller;
        controller.setTargetSize(QSize(320, 240));
        QSignalSpy ends(&controller, &MpvController::endOfClip);
        QSignalSpy failed(&controller, &MpvController::clipFailed);
        QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
        // Six opens in a row with no event processing between them; only the last one, the wide
        // yellow clip, may end up showing.
        controller.open(m_clips->shortClip());
        controller.open(m_clips->missing());
        controller.open(m_clips->mpegRed());
        controller.open(m_clips->randomBytes());
        controller.open(m_clips->turned(90));
        controller.open(m_clips->wideYellow());
        QImage frame;
        QVERIFY(waitForFrame(controller, Qt::yellow, QSize(320, 240), frame));
        // The wide clip's own size is 320x120, while its frames are drawn at the 320x240 target.
        QTRY_COMPARE(controller.videoSize(), QSize(320, 120));
        QVERIFY(ends.wait(5000));
        QTest::qWait(500);
        // One end only, from the last clip; none of the replaced ones may report theirs.
        QCOMPARE(ends.count(), 1);
        // Only the missing file failed at once; the random bytes never got to open.
        QCOMPARE(failed.count(), 1);
        // Earlier clips may have sent size signals of their own, so only the last one is checked.
        QCOMPARE(sized.last().first().toSize(), QSize(320, 120));
    }

    void destroyingLeavesNoThreadOrProcess_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("while the clip opens") << "opening";
        QTest::newRow("while it plays") << "playing";
        QTest::newRow("standing after its end") << "ended";
        QTest::newRow("after a failure") << "failed";
        QTest::newRow("while a turned clip opens") << "turning";
    }

    void destroyingLeavesNoThreadOrProcess()
    {
        QFETCH(QString, state);
        // Counted before the controller exists, so any threads it starts are measured against this
        // value.
        const int before = threadCount();
        {
            // The inner block destroys the controller at its closing brace, before the counts
            // below are taken.
            MpvController controller;
            controller.setTargetSize(QSize(320, 240));
            QSignalSpy sized(&controller, &MpvController::videoSizeChanged);
            QSignalSpy ends(&controller, &MpvController::endOfClip);
            QSignalSpy failed(&controller, &MpvController::clipFailed);
            if (state == "failed") {
                controller.open(m_clips->textFile());
                QVERIFY(failed.wait(5000));
            } else if (state == "turning") {
                // Its file may be waiting for the turn to be set.
                controller.open(m_clips->turned(270));
            } else {
                // "ended" uses the short clip so its end comes quickly; "opening" waits for
                // nothing, so destruction happens while the file is still loading.
                controller.open(state == "ended" ? m_clips->shortClip() : m_clips->mpegRed());
                if (state == "playing")
                    QVERIFY(sized.wait(5000));
                else if (state == "ended")
                    QVERIFY(ends.wait(5000));
            }
            // Proves the controller did start extra threads, so the equality check after the block
            // actually tests their cleanup.
            QVERIFY(threadCount() > before);
        }
        // Once destruction has finished, every extra thread must be gone and no child process may
        // be left behind.
        QCOMPARE(threadCount(), before);
        QCOMPARE(childProcessCount(), 0);
    }
};

// Creates a QCoreApplication rather than a GUI application, since these tests need no window.
QTEST_GUILESS_MAIN(TestMpvController)
#include "tst_mpvcontroller.moc"
