/*
 * Tests MediaPlayer on a shown Form, using the clips TestClips makes. Playback is judged only by
 * grabbing the player or its full-screen window, sampling pixels with testkit::near, and spying on
 * its signals. Setup gives most tests a Form with the player parented at 10, 10. The Form's event
 * filter counts input that reaches it, so tests can show the player keeps that input to itself.
 * main points the offscreen platform at a 1024x768 screen configuration before QApplication is
 * built, since every expected size depends on it.
 */
#include "player/mediaplayer.h"
#include "support/colours.h"
#include "testclips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <memory>

// Lets PictureSize be held in a QVariant, so it can be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(MediaPlayer::PictureSize)

using testkit::near;

namespace {

// A form behind the player that counts the mouse events and character keys
// reaching it, handled by it or not.
class Form : public QWidget
{
public:
    Form()
    {
        // Mouse tracking lets moves with no button held reach the form. The geometry covers the
        // whole 1024x768 test screen.
        setMouseTracking(true);
        setGeometry(0, 0, 1024, 768);
        // Filtering its own events counts them before the widget handles them, whether the form
        // would accept them or not.
        installEventFilter(this);
    }
    int mouseMoves = 0;
    int mousePresses = 0;
    int keys = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            ++mouseMoves;
            break;
        case QEvent::MouseButtonPress:
            ++mousePresses;
            break;
        case QEvent::KeyPress:
            // Only key presses with text count, so modifier keys alone are not counted.
            if (!static_cast<QKeyEvent *>(event)->text().isEmpty())
                ++keys;
            break;
        default:
            break;
        }
        // Returning false lets every event go on to normal handling.
        return false;
    }
};

QColor centre(const QImage &image)
{
    // Samples the middle pixel, which lies inside the picture even when the picture is
    // letterboxed.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// The player control as the video windows use it: pictures reaching the
// window, its sizes on a 1024x768 screen, the end of a clip, bad files, and
// the input it turns into events.
class TestMediaPlayer : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase because building the clips runs ffmpeg many times. The _data
    // functions, which run after it, read its paths.
    std::unique_ptr<TestClips> m_clips;

    // A shown form with a player on it at 10, 10.
    struct Setup
    {
        Form form;
        // Parented to form, so it is deleted with the form when Setup ends.
        MediaPlayer *player;
        explicit Setup(MediaPlayer::PictureSize size)
            : player(new MediaPlayer(size, &form))
        {
            player->move(10, 10);
            form.show();
        }
    };

private slots:
    void initTestCase()
    {
        // Fails at once if main's screen configuration did not take effect.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
        m_clips = std::make_unique<TestClips>();
        // All player tests need the clips, so a failed build stops the case with the builder's
        // reason.
        QVERIFY2(m_clips->isValid(), qPrintable(m_clips->error()));
    }

    void eachFormatReachesTheWindow_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("MPEG-1 with sound") << m_clips->mpegRed() << QColor(Qt::red);
        QTest::newRow("AVI") << m_clips->aviGreen() << QColor(Qt::green);
        QTest::newRow("WMV") << m_clips->wmvBlue() << QColor(Qt::blue);
    }

    void eachFormatReachesTheWindow()
    {
        QFETCH(QString, clip);
        QFETCH(QColor, colour);
        Setup s(MediaPlayer::PictureSize::ClipSize);
        // property16 is 0 before any clip is loaded, and the test requires it to be non-zero once
        // a clip plays.
        QCOMPARE(s.player->property16(), 0.0);
        s.player->setFileName(clip);
        QCOMPARE(s.player->fileName(), clip);
        // Pictures arrive asynchronously, so the centre colour is polled for up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(near(centre(s.player->grab().toImage()), colour), 5000);
        QVERIFY(s.player->property16() != 0);
    }

    void picturesChangeWhilePlaying()
    {
        Setup s(MediaPlayer::PictureSize::ClipSize);
        s.player->setFileName(m_clips->shortClip());
        // Waits for a non-black frame first, so the comparison below starts from a real picture
        // rather than the empty window.
        QTRY_VERIFY_WITH_TIMEOUT(!allBlack(s.player->grab().toImage()), 5000);
        const QImage first = s.player->grab().toImage();
        // Any later frame that differs from the first shows the test pattern moving.
        QTRY_VERIFY_WITH_TIMEOUT(s.player->grab().toImage() != first, 2000);
    }

    void pictureSizes_data()
    {
        using PS = MediaPlayer::PictureSize;
        QTest::addColumn<PS>("size");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("clip's size") << PS::ClipSize << QSize(320, 240);
        QTest::newRow("twice the clip's size") << PS::DoubleClipSize << QSize(640, 480);
        // One sixteenth of the area is a quarter of each side: 1024 / 4 = 256 and 768 / 4 = 192.
        // One fourth of the area halves each side, giving 512x384.
        QTest::newRow("one sixteenth of the screen") << PS::OneSixteenthScreen << QSize(256, 192);
        QTest::newRow("one fourth of the screen") << PS::OneFourthScreen << QSize(512, 384);
        // Half the area divides each side by the square root of 2: 1024 / 1.414 truncates to 724
        // and 768 / 1.414 to 543.
        QTest::newRow("one half of the screen") << PS::OneHalfScreen << QSize(724, 543);
        QTest::newRow("full screen") << PS::FullScreen << QSize(1024, 768);
    }

    void pictureSizes()
    {
        QFETCH(MediaPlayer::PictureSize, size);
        QFETCH(QSize, expected);
        Setup s(size);
        QSignalSpy sized(s.player, &MediaPlayer::pictureSized);
        s.player->setFileName(m_clips->mpegRed());
        QVERIFY(sized.wait(5000));
        // Exactly one pictureSized per load, and its first argument is the new size.
        QCOMPARE(sized.count(), 1);
        QCOMPARE(sized.first().first().toSize(), expected);
        QCOMPARE(s.player->size(), expected);
        // The picture fills the window: a 4:3 clip on a 4:3 screen.
        QWidget *shown = s.player->fullScreenWindow() ? s.player->fullScreenWindow() : s.player;
        QCOMPARE(shown->size(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(near(centre(shown->grab().toImage()), Qt::red), 5000);
        const QImage image = shown->grab().toImage();
        QCOMPARE(image.size(), expected);
        // Pixels 2 in from opposite corners show the picture reaches every edge with no border.
        QVERIFY(near(image.pixelColor(2, 2), Qt::red));
        QVERIFY(near(image.pixelColor(expected.width() - 3, expected.height() - 3), Qt::red));
    }

    void clipKeepsItsAspectInsideTheWindow()
    {
        Setup s(MediaPlayer::PictureSize::OneFourthScreen);
        s.player->setFileName(m_clips->wideYellow());
        QCOMPARE(s.player->size(), QSize(512, 384));
        QTRY_VERIFY_WITH_TIMEOUT(near(centre(s.player->grab().toImage()), Qt::yellow), 5000);
        // 320x120 widened to 512x192, with black above and below.
        const QImage image = s.player->grab().toImage();
        // Scaled 1.6 times, the picture leaves (384 - 192) / 2 = 96 black rows above and below, so
        // rows 96 to 287 are yellow. 100 and 283 sit just inside that band, and 40 and 340 lie
        // outside it.
        QVERIFY(near(image.pixelColor(256, 100), Qt::yellow));
        QVERIFY(near(image.pixelColor(256, 283), Qt::yellow));
        QVERIFY(near(image.pixelColor(256, 40), Qt::black));
        QVERIFY(near(image.pixelColor(256, 340), Qt::black));
        // Column 2 at mid height shows the picture spans the full width.
        QVERIFY(near(image.pixelColor(2, 192), Qt::yellow));
    }

    void turnedClipPlaysUpright_data()
    {
        using PS = MediaPlayer::PictureSize;
        QTest::addColumn<int>("clockwise");
        QTest::addColumn<PS>("size");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QRect>("picture"); // where the picture lies in the window
        // A 90 or 270 degree turn swaps the clip's 320x240 to 240x320 in the clip-size modes. A
        // 180 turn keeps the shape.
        QTest::newRow("90, clip's size") << 90 << PS::ClipSize << QSize(240, 320) << QRect(0, 0, 240, 320);
        QTest::newRow("180, clip's size") << 180 << PS::ClipSize << QSize(320, 240) << QRect(0, 0, 320, 240);
        QTest::newRow("270, clip's size") << 270 << PS::ClipSize << QSize(240, 320) << QRect(0, 0, 240, 320);
        QTest::newRow("90, twice the clip's size") << 90 << PS::DoubleClipSize << QSize(480, 640)
                                                   << QRect(0, 0, 480, 640);
        // 240x320 scaled to the window's height: 288x384, in the middle.
        QTest::newRow("270, one fourth of the screen") << 270 << PS::OneFourthScreen << QSize(512, 384)
                                                       << QRect(112, 0, 288, 384);
        // 240x320 scaled by 768 / 320 = 2.4 gives 576x768, centred at (1024 - 576) / 2 = 224.
        QTest::newRow("90, full screen") << 90 << PS::FullScreen << QSize(1024, 768) << QRect(224, 0, 576, 768);
    }

    void turnedClipPlaysUpright()
    {
        // Portrait clips from phones are stored on their side with a turn to apply.
        QFETCH(int, clockwise);
        QFETCH(MediaPlayer::PictureSize, size);
        QFETCH(QSize, expected);
        QFETCH(QRect, picture);
        Setup s(size);
        QSignalSpy sized(s.player, &MediaPlayer::pictureSized);
        s.player->setFileName(m_clips->turned(clockwise));
        QVERIFY(sized.wait(5000));
        QCOMPARE(sized.first().first().toSize(), expected);
        QCOMPARE(s.player->size(), expected);
        QWidget *shown = s.player->fullScreenWindow() ? s.player->fullScreenWindow() : s.player;
        // Points a quarter and three quarters down the picture's middle column, where red and blue
        // lie once the turn is applied.
        const QPoint top(picture.center().x(), picture.top() + picture.height() / 4);
        const QPoint bottom(picture.center().x(), picture.top() + picture.height() * 3 / 4);
        QTRY_VERIFY_WITH_TIMEOUT(near(shown->grab().toImage().pixelColor(top), Qt::red), 5000);
        const QImage image = shown->grab().toImage();
        QVERIFY(near(image.pixelColor(bottom), Qt::blue));
        // Red over blue right across, up to the picture's sides.
        QVERIFY(near(image.pixelColor(picture.left() + 3, top.y()), Qt::red));
        QVERIFY(near(image.pixelColor(picture.right() - 3, bottom.y()), Qt::blue));
        // Only a picture narrower than its window has bars beside it. Pixels 4 outside each side
        // must be black there.
        if (picture.left() > 0) {
            QVERIFY(near(image.pixelColor(picture.left() - 4, top.y()), Qt::black));
            QVERIFY(near(image.pixelColor(picture.right() + 4, bottom.y()), Qt::black));
        }
        // Checked last, so no second pictureSized may have arrived during the waits above.
        QCOMPARE(sized.count(), 1);
    }

    void turnedAndPlainClipsInTurn()
    {
        // A playlist mixes them: each clip takes its own shape and way up.
        struct Clip
        {
            QString path;
            QSize size;
            QColor bottom;
        };
        const QList<Clip> clips{{m_clips->turned(90), QSize(240, 320), Qt::blue},
                                {m_clips->mpegRed(), QSize(320, 240), Qt::red},
                                {m_clips->turned(270), QSize(240, 320), Qt::blue},
                                {m_clips->turned(180), QSize(320, 240), Qt::blue}};
        Setup s(MediaPlayer::PictureSize::ClipSize);
        QSignalSpy sized(s.player, &MediaPlayer::pictureSized);
        for (const Clip &clip : clips) {
            s.player->setFileName(clip.path);
            QVERIFY(sized.wait(5000));
            // last, not first: the spy keeps every clip's size, and the newest belongs to the clip
            // just set.
            QCOMPARE(sized.last().first().toSize(), clip.size);
            const QPoint top(clip.size.width() / 2, clip.size.height() / 4);
            const QPoint bottom(clip.size.width() / 2, clip.size.height() * 3 / 4);
            // Polled until both halves match this clip's colours, or 5 s pass.
            QTRY_VERIFY_WITH_TIMEOUT(near(s.player->grab().toImage().pixelColor(top), Qt::red)
                                         && near(s.player->grab().toImage().pixelColor(bottom), clip.bottom),
                                     5000);
        }
    }

    void sizeGivenByTheOwnerAfterTheNameHolds_data()
    {
        using PS = MediaPlayer::PictureSize;
        QTest::addColumn<PS>("size");
        QTest::newRow("one sixteenth of the screen") << PS::OneSixteenthScreen;
        QTest::newRow("clip's size") << PS::ClipSize;
    }

    void sizeGivenByTheOwnerAfterTheNameHolds()
    {
        QFETCH(MediaPlayer::PictureSize, size);
        // As the preview does: put the name, then move and size the window.
        Setup s(size);
        QSignalSpy sized(s.player, &MediaPlayer::pictureSized);
        s.player->setFileName(m_clips->mpegRed());
        // Set right after setFileName and before the picture size arrives. The test requires this
        // geometry to survive the later sizing.
        s.player->setGeometry(-60, -20, 170, 130);
        QVERIFY(sized.wait(5000));
        QCOMPARE(s.player->size(), QSize(170, 130));
        // 165, 125 is near the far corner of the 170x130 window, so the picture must reach it.
        QTRY_VERIFY_WITH_TIMEOUT(near(s.player->grab().toImage().pixelColor(165, 125), Qt::red), 5000);
    }

    void clipSizeFollowsEachNewClip()
    {
        Setup s(MediaPlayer::PictureSize::DoubleClipSize);
        QSignalSpy sized(s.player, &MediaPlayer::pictureSized);
        s.player->setFileName(m_clips->mpegRed());
        QVERIFY(sized.wait(5000));
        QCOMPARE(s.player->size(), QSize(640, 480));
        s.player->setFileName(m_clips->wideYellow());
        QVERIFY(sized.wait(5000));
        // Twice the new clip's 320x120 gives 640x240. The size of the previous clip is not kept.
        QCOMPARE(s.player->size(), QSize(640, 240));
    }

    void positionChangeOncePerEndAndRunPlaysAgain()
    {
        Setup s(MediaPlayer::PictureSize::ClipSize);
        QSignalSpy ends(s.player, &MediaPlayer::positionChange);
        s.player->setFileName(m_clips->shortClip());
        QVERIFY(ends.wait(5000));
        // positionChange arrives once the short clip reaches its end.
        QVERIFY(s.player->property16() != 0);
        // It stands still at its start until Run.
        QTest::qWait(300);
        const QImage atStart = s.player->grab().toImage();
        QVERIFY(!allBlack(atStart));
        QTest::qWait(700);
        // After another second there is still one end and the same picture, so the player did not
        // loop on its own.
        QCOMPARE(ends.count(), 1);
        QCOMPARE(s.player->grab().toImage(), atStart);
        s.player->run();
        QVERIFY(ends.wait(5000));
        QCOMPARE(ends.count(), 2);
        // Stop followed by run also plays the clip through to a new end.
        s.player->stop();
        s.player->run();
        QVERIFY(ends.wait(5000));
        QCOMPARE(ends.count(), 3);
    }

    void handlerCanPutTheNextClipAtTheEnd()
    {
        Setup s(MediaPlayer::PictureSize::ClipSize);
        QSignalSpy ends(s.player, &MediaPlayer::positionChange);
        QStringList played;
        MediaPlayer *player = s.player;
        // Changing the file inside the positionChange handler must start the next clip. The player
        // is the context object, so the connection ends with it.
        connect(player, &MediaPlayer::positionChange, player, [&] {
            played << player->fileName();
            // After the first end the list holds one name, an odd size, so mpegRed follows. After
            // the second it holds two, so shortClip follows. The result is short, red, short.
            player->setFileName(played.size() % 2 ? m_clips->mpegRed() : m_clips->shortClip());
        });
        player->setFileName(m_clips->shortClip());
        QTRY_COMPARE_WITH_TIMEOUT(played.size(), 3, 10000);
        QCOMPARE(played, QStringList({m_clips->shortClip(), m_clips->mpegRed(), m_clips->shortClip()}));
    }

    void handlerCanDestroyThePlayerAtTheEnd()
    {
        Form form;
        QPointer<MediaPlayer> player = new MediaPlayer(MediaPlayer::PictureSize::ClipSize, &form);
        form.show();
        // Deletes the sender inside its own signal. The QPointer then reads null, which the poll
        // below watches for.
        connect(player, &MediaPlayer::positionChange, player, [&] { delete player.data(); });
        player->setFileName(m_clips->shortClip());
        QTRY_VERIFY_WITH_TIMEOUT(player.isNull(), 5000);
    }

    void inputHandlerCanDestroyThePlayer_data()
    {
        using PS = MediaPlayer::PictureSize;
        QTest::addColumn<PS>("size");
        QTest::addColumn<QString>("input");
        QTest::newRow("click") << PS::ClipSize << "click";
        QTest::newRow("key") << PS::ClipSize << "key";
        QTest::newRow("move") << PS::ClipSize << "move";
        QTest::newRow("click, full screen") << PS::FullScreen << "click";
        QTest::newRow("key, full screen") << PS::FullScreen << "key";
        QTest::newRow("move, full screen") << PS::FullScreen << "move";
    }

    void inputHandlerCanDestroyThePlayer()
    {
        // The screens end on input, and the player goes with its form.
        QFETCH(MediaPlayer::PictureSize, size);
        QFETCH(QString, input);
        Form form;
        QPointer<MediaPlayer> player = new MediaPlayer(size, &form);
        form.show();
        player->setFileName(m_clips->mpegRed());
        // Waits until the clip plays, so the input arrives during playback.
        QTRY_VERIFY_WITH_TIMEOUT(player->property16() != 0, 5000);
        // One destroy lambda serves all three input signals. The form as context ends the
        // connections if the form goes first.
        auto destroy = [&] { delete player.data(); };
        connect(player, &MediaPlayer::clicked, &form, destroy);
        connect(player, &MediaPlayer::keyPressed, &form, destroy);
        connect(player, &MediaPlayer::mouseMoved, &form, destroy);
        // In full-screen size input lands on the separate window, and the player must raise its
        // own signals from it.
        QWidget *over = player->fullScreenWindow() ? player->fullScreenWindow() : player.data();
        if (input == "click")
            QTest::mouseClick(over, Qt::LeftButton, {}, QPoint(20, 20));
        else if (input == "key")
            QTest::keyClick(over, Qt::Key_X);
        else
            QTest::mouseMove(over, QPoint(30, 30));
        // Polled, so a deletion that happens after the input call returns still passes.
        QTRY_VERIFY(player.isNull());
    }

    void badInputShowsBlackAndNeverEnds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << m_clips->missing();
        // A null name is treated as bad input like the others.
        QTest::newRow("empty name") << QString();
        QTest::newRow("directory") << m_clips->directory();
        QTest::newRow("text file") << m_clips->textFile();
        QTest::newRow("random bytes") << m_clips->randomBytes();
        QTest::newRow("truncated clip") << m_clips->truncated();
        QTest::newRow("video track that does not decode") << m_clips->undecodable();
        QTest::newRow("sound only") << m_clips->audioOnly();
    }

    void badInputShowsBlackAndNeverEnds()
    {
        QFETCH(QString, path);
        Setup s(MediaPlayer::PictureSize::OneSixteenthScreen);
        QSignalSpy ends(s.player, &MediaPlayer::positionChange);
        // A good clip plays first, so black means it was put away.
        s.player->setFileName(m_clips->mpegRed());
        QTRY_VERIFY_WITH_TIMEOUT(near(centre(s.player->grab().toImage()), Qt::red), 5000);
        // Made after the good clip has played, so only failures of the bad path are counted.
        QSignalSpy failed(s.player, &MediaPlayer::clipFailed);
        s.player->setFileName(path);
        QCOMPARE(s.player->fileName(), path);
        // property16 must drop to 0 within the setFileName call itself.
        QCOMPARE(s.player->property16(), 0.0);
        // Said once, and never from inside the put.
        QCOMPARE(failed.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        // Another 1.2 s shows no second clipFailed and no end for a clip that never plays.
        QTest::qWait(1200);
        QCOMPARE(s.player->property16(), 0.0);
        QCOMPARE(ends.count(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY(allBlack(s.player->grab().toImage()));
        // run on a failed clip must not produce an end either.
        s.player->run();
        QTest::qWait(300);
        QCOMPARE(ends.count(), 0);
        // Input still raises its events, so the screen saver can end.
        QSignalSpy clicks(s.player, &MediaPlayer::clicked);
        QTest::mouseClick(s.player, Qt::LeftButton, {}, QPoint(20, 20));
        // Checked at once, because QTest::mouseClick delivers its events before returning.
        QCOMPARE(clicks.count(), 1);
    }

    void failureOfAClipAlreadyReplacedIsNotSaid()
    {
        Setup s(MediaPlayer::PictureSize::ClipSize);
        QSignalSpy failed(s.player, &MediaPlayer::clipFailed);
        QSignalSpy sized(s.player, &MediaPlayer::pictureSized);
        // Three names are set without returning to the event loop. The first two are bad but
        // replaced, and the test requires no clipFailed for either.
        s.player->setFileName(m_clips->missing());
        s.player->setFileName(m_clips->textFile());
        s.player->setFileName(m_clips->mpegRed());
        QVERIFY(sized.wait(5000));
        // The extra wait gives any late failure report for the replaced names time to arrive.
        QTest::qWait(500);
        QCOMPARE(failed.count(), 0);
    }

    void clickRaisesClickOnlyForPressAndReleaseOverThePlayer()
    {
        Setup s(MediaPlayer::PictureSize::OneSixteenthScreen);
        QSignalSpy clicks(s.player, &MediaPlayer::clicked);
        QTest::mouseClick(s.player, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicks.count(), 1);
        // Any button gives a click, not only the left.
        QTest::mouseClick(s.player, Qt::RightButton, {}, QPoint(100, 50));
        QCOMPARE(clicks.count(), 2);
        QTest::mousePress(s.player, Qt::LeftButton, {}, QPoint(20, 20));
        // The release at 400, 400 lies outside the 256x192 player, so no click is raised.
        QTest::mouseRelease(s.player, Qt::LeftButton, {}, QPoint(400, 400));
        QCOMPARE(clicks.count(), 2);
        // Presses over the player are consumed and never reach the form.
        QCOMPARE(s.form.mousePresses, 0);
    }

    void keyPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("keyAscii"); // -1: no event
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << int('a');
        // Ctrl with a letter gives its control code: C is the third letter, so 3.
        QTest::newRow("Ctrl and a letter") << int(Qt::Key_C) << int(Qt::ControlModifier) << 3;
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << int('7');
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 13;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 27;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << 32;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << 9;
        // Keys with no character raise no keyPressed: modifiers alone, arrows, function keys and
        // Delete.
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << -1;
        QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << 0 << -1;
        QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << -1;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << -1;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << -1;
    }

    void keyPress()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, keyAscii);
        Setup s(MediaPlayer::PictureSize::OneSixteenthScreen);
        QSignalSpy keys(s.player, &MediaPlayer::keyPressed);
        // QTest gives Ctrl+letter no text of its own; a keyboard gives the control character.
        const QString text = modifiers == int(Qt::ControlModifier) && keyAscii > 0 ? QString(QChar(keyAscii))
                                                                                   : QString();
        // Only Ctrl rows get explicit text. Otherwise keyClick lets QTest give the key its own
        // text.
        if (text.isEmpty())
            QTest::keyClick(s.player, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::sendKeyEvent(QTest::Click, s.player, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        if (keyAscii < 0) {
            QCOMPARE(keys.count(), 0);
        } else {
            QCOMPARE(keys.count(), 1);
            QCOMPARE(keys.first().first().toInt(), keyAscii);
            // A key the player handles is not passed on to the form.
            QCOMPARE(s.form.keys, 0);
        }
    }

    void capitalLetterGivesItsOwnCode()
    {
        Setup s(MediaPlayer::PictureSize::OneSixteenthScreen);
        QSignalSpy keys(s.player, &MediaPlayer::keyPressed);
        // Shift with A gives 65, not the 97 that the unshifted key gives.
        QTest::keyClick(s.player, 'A', Qt::ShiftModifier);
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.first().first().toInt(), int('A'));
    }

    void mouseMoveRaisesMouseMoveAndNeverReachesTheForm()
    {
        Setup s(MediaPlayer::PictureSize::OneSixteenthScreen);
        QSignalSpy moves(s.player, &MediaPlayer::mouseMoved);
        // Over the form itself the form sees it (the count works).
        QTest::mouseMove(&s.form, QPoint(600, 600));
        QTRY_VERIFY(s.form.mouseMoves > 0);
        const int formMoves = s.form.mouseMoves;

        QTest::mouseMove(s.player, QPoint(30, 40));
        QTRY_COMPARE(moves.count(), 1);
        // Coordinates are the player's own, not the form's or the screen's.
        QCOMPARE(moves.last().at(2).toDouble(), 30.0);
        QCOMPARE(moves.last().at(3).toDouble(), 40.0);

        // Sent directly with left and right held and Shift and Ctrl down, this move gives 3 and 3
        // as the first two arguments. That fits bit masks with left 1, right 2, Shift 1 and Ctrl
        // 2. The local position 5, 6 is used, not the window or screen position.
        QMouseEvent held(QEvent::MouseMove, QPointF(5, 6), QPointF(15, 16), QPointF(15, 16), Qt::NoButton,
                         Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        QApplication::sendEvent(s.player, &held);
        QCOMPARE(moves.count(), 2);
        QCOMPARE(moves.last(), QVariantList({3, 3, 5.0, 6.0}));
        // The middle button alone gives 4, and Alt alone gives 4.
        QMouseEvent alt(QEvent::MouseMove, QPointF(7, 8), QPointF(17, 18), QPointF(17, 18), Qt::NoButton,
                        Qt::MiddleButton, Qt::AltModifier);
        QApplication::sendEvent(s.player, &alt);
        QCOMPARE(moves.last(), QVariantList({4, 4, 7.0, 8.0}));
        // None of the moves over the player reached the form.
        QCOMPARE(s.form.mouseMoves, formMoves);
    }

    void fullScreenPresentationCoversTheScreenAboveASmallForm()
    {
        Form form;
        auto *player = new MediaPlayer(MediaPlayer::PictureSize::FullScreen, &form);
        form.show();
        // As the full-screen window does: the form shrinks to the player's size read as twips.
        form.setGeometry(0, 0, player->width() / 15, player->height() / 15);
        player->setFileName(m_clips->mpegRed());
        QWidget *view = player->fullScreenWindow();
        QVERIFY(view);
        QVERIFY(view->isWindow());
        QVERIFY(view->isVisible());
        QVERIFY(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(view->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The separate window covers the whole screen, even though the form is now tiny.
        QCOMPARE(view->geometry(), QRect(0, 0, 1024, 768));
        QTRY_VERIFY_WITH_TIMEOUT(near(centre(view->grab().toImage()), Qt::red), 5000);
        QCOMPARE(form.size(), QSize(68, 51));
        // The small form shows no picture of its own.
        QVERIFY(allBlack(player->grab().toImage()));
        form.hide();
        // Hiding the form must also hide the separate window.
        QVERIFY(!view->isVisible());
    }

    void inputOverTheFullScreenWindowRaisesThePlayersEvents()
    {
        Form form;
        auto *player = new MediaPlayer(MediaPlayer::PictureSize::FullScreen, &form);
        form.show();
        QWidget *view = player->fullScreenWindow();
        QSignalSpy clicks(player, &MediaPlayer::clicked);
        QSignalSpy keys(player, &MediaPlayer::keyPressed);
        QSignalSpy moves(player, &MediaPlayer::mouseMoved);
        // The click lands on the full-screen window, yet the player's clicked signal counts it.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(900, 700));
        QCOMPARE(clicks.count(), 1);
        // Shift alone raises no key here either, as with the player itself.
        QTest::keyClick(view, Qt::Key_Shift);
        QCOMPARE(keys.count(), 0);
        QTest::keyClick(view, Qt::Key_Q);
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.first().first().toInt(), int('q'));
        QTest::mouseMove(view, QPoint(500, 400));
        QTRY_VERIFY(moves.count() > 0);
        QCOMPARE(moves.last().at(2).toDouble(), 500.0);
        QCOMPARE(moves.last().at(3).toDouble(), 400.0);
        // The form sees none of the moves made over the full-screen window.
        QCOMPARE(form.mouseMoves, 0);
    }

    void destroyingWhilePlayingLeavesNoThreadOrProcess()
    {
        // Counted before any player exists.
        const int before = threadCount();
        {
            Setup s(MediaPlayer::PictureSize::ClipSize);
            s.player->setFileName(m_clips->mpegRed());
            QTRY_VERIFY_WITH_TIMEOUT(s.player->property16() != 0, 5000);
            // Playback must add threads, so the return to the earlier count below is a real check.
            QVERIFY(threadCount() > before);
        }
        // No waiting: the count must already be back when Setup's scope has closed.
        QCOMPARE(threadCount(), before);
        // No child process of the test may remain either.
        QCOMPARE(childProcessCount(), 0);
    }
};

int main(int argc, char *argv[])
{
    // The picture sizes are measured on a 1024x768 screen.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUORLIX_SCREEN_CONFIG);
    // Built after the platform variable is changed, since it reads the variable at start.
    QApplication app(argc, argv);
    // Restores the C numeric locale after QApplication, which can take the locale from the
    // environment. Decimal points then print and parse as a dot.
    std::setlocale(LC_NUMERIC, "C");
    TestMediaPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediaplayer.moc"
