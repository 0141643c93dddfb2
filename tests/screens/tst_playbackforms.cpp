/*
 * Loads the playback forms offscreen, inside a settings sandbox with every message box recorded,
 * through rt::handler as start-up does. The tests cover the no-video message and the window place
 * stored before it, the passing over of playlist entries that cannot play, which key presses end
 * the screen, and the fatal message when a stored setting cannot be used. Before each test, init
 * clears the recorded boxes and the sandbox state and blanks the stored video file. After each
 * test, cleanup unloads the file lister and writes back the playlist and float settings that tests
 * change.
 */
#include "platform/core/runtimeerror.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "playlist/frmfilelister.h"
#include "playlist/playlistfile.h"
#include "screens/frm640x480.h"
#include "screens/frmabsolutefullscreenvideo.h"
#include "screens/frmfloatingmovie.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/messageboxrecorder.h"
#include "support/screenssandbox.h"
#include "testclips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using Factory = std::function<SaverForm *()>;
// Registering the factory type lets a function that makes a form be used as a data column.
Q_DECLARE_METATYPE(Factory)

// The playback forms' messages and what they store when they cannot play,
// offscreen, with the message boxes captured.
class TestPlaybackForms : public QObject
{
    Q_OBJECT

private:
    // initTestCase requires the sandbox to be valid before any clip is made.
    testkit::ScreensSandbox m_sandbox;
    testkit::MessageBoxRecorder m_boxes;
    // The clips are made only in initTestCase, after the sandbox is checked, and their error text
    // is shown if they are not valid.
    std::unique_ptr<TestClips> m_clips;

    // The settings of a playlist run and the playlist file, as the settings dialog and editor leave them.
    void setUpPlaylist(const QStringList &entries, bool singleFile, bool randomOrder, const QString &videoFile)
    {
        // The stored video file is written first, and the two flags are stored as the text True or
        // False.
        settings::writeText(settings::VideoFile, videoFile);
        SaveSetting(settings::Application, settings::Section, QStringLiteral("PlaySingleFile"),
                    singleFile ? QStringLiteral("True") : QStringLiteral("False"));
        SaveSetting(settings::Application, settings::Section, QStringLiteral("PlayInRandomOrder"),
                    randomOrder ? QStringLiteral("True") : QStringLiteral("False"));
        // A QVERIFY failure here ends only this helper, but it is still recorded as a failure of
        // the running test.
        QVERIFY(PlaylistFile::write(PlaylistFile::defaultPath(), {QStringLiteral("1000"), entries}));
    }

    // These four forms play clips and are shared as data rows by two tests.
    static QList<QPair<QString, Factory>> playingForms()
    {
        return {{"stationary", [] { return new frm640x480; }},
                {"full screen", [] { return new frmAbsoluteFullScreenVideo; }},
                {"floating movie", [] { return new frmFloatingMovie(floating::FloatingMovie); }},
                {"one half", [] { return new frmFloatingMovie(floating::FloatingOneHalfScreenMovie); }}};
    }

    // Loads a form the way start-up does, at the handler boundary.
    void load(const Factory &make)
    {
        // A QPointer becomes null if the form is destroyed during its load, and the delete then
        // does nothing.
        QPointer<SaverForm> form = make();
        rt::handler([&] { form->Load(); });
        delete form.data();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sandbox.isValid());
        m_clips = std::make_unique<TestClips>();
        QVERIFY2(m_clips->isValid(), qPrintable(m_clips->error()));
    }

    // The flags are written back to the values that tests which do not set them rely on: single
    // file on, random order off, and floating on.
    void cleanup()
    {
        frmFileLister::unload();
        SaveSetting(settings::Application, settings::Section, QStringLiteral("PlaySingleFile"), QStringLiteral("True"));
        SaveSetting(settings::Application, settings::Section, QStringLiteral("PlayInRandomOrder"),
                    QStringLiteral("False"));
        SaveSetting(settings::Application, settings::Section, QStringLiteral("MovieWillFloat"), QStringLiteral("1"));
    }

    // Emptying the stored video file makes each form start from the no-video case unless a test
    // writes a name.
    void init()
    {
        m_boxes.clear();
        m_sandbox.resetState();
        settings::writeText(settings::VideoFile, QString());
    }

    // shortText is true only for the floating movie. An empty topKey marks forms whose stored
    // place is not checked, and storedTop is the expected text of that setting.
    void noVideoMessageAndStoredPlace_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<bool>("shortText");
        QTest::addColumn<QString>("topKey");
        QTest::addColumn<QString>("storedTop");
        QTest::newRow("floating movie") << Factory([] { return new frmFloatingMovie(floating::FloatingMovie); })
                                        << true << "AMoviePositionTopWhenClosedFM" << "8";
        QTest::newRow("one fourth") << Factory([] { return new frmFloatingMovie(floating::FloatingOneFourthMovie); })
                                    << false << "AMoviePositionTopWhenClosedFourth" << "12";
        QTest::newRow("one sixteenth") << Factory([] { return new frmFloatingMovie(floating::FloatingOneSixteenthMovie); })
                                       << false << "AMoviePositionTopWhenClosed16th" << "12";
        QTest::newRow("stationary") << Factory([] { return new frm640x480; }) << false << "" << "";
        QTest::newRow("full screen") << Factory([] { return new frmAbsoluteFullScreenVideo; }) << false << "" << "";
    }
    void noVideoMessageAndStoredPlace()
    {
        QFETCH(Factory, make);
        QFETCH(bool, shortText);
        QFETCH(QString, topKey);
        QFETCH(QString, storedTop);
        load(make);
        // Exactly one message is shown, with the software title and the information style.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, rt::SoftwareTitle);
        QVERIFY(m_boxes[0].style & rt::MsgBoxInformation);
        QCOMPARE(m_boxes[0].text, shortText ? frmFloatingMovie::shortNoVideoText() : frm640x480::noVideoText());
        QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("There are no .mpg or .avi video files selected.")));
        // Only the longer text mentions 'Enter Pits'.
        QCOMPARE(m_boxes[0].text.contains(QStringLiteral("'Enter Pits'")), !shortText);
        // The message waits for the user: the program ends only after it.
        QVERIFY2(!m_boxes.endingAt(0), "the program was ending before the message came up");
        // The no-video case ends the run normally, with status 0, and not with the fatal status.
        QVERIFY(rt::ending());
        QCOMPARE(rt::endStatus(), 0);
        // The unload before the message stores the window's design place.
        if (!topKey.isEmpty())
            QCOMPARE(GetSetting(settings::Application, settings::Section, topKey), storedTop);
    }

    void lastDirectoryStandsInForAnEmptyVideoFile()
    {
        // With VideoFile empty, the last-directory path serves as the clip name. The file does not
        // exist, yet no message is shown.
        settings::writeText(settings::PathToLastDirectory, QStringLiteral("/nowhere/clip.mpg"));
        QPointer<SaverForm> form = new frm640x480;
        rt::handler([&] { form->Load(); });
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(form->ActiveMovie1->fileName(), QStringLiteral("/nowhere/clip.mpg"));
        delete form.data();
        // The path is cleared so that later tests do not pick it up as a clip name.
        settings::writeText(settings::PathToLastDirectory, QString());
    }

    // Every playing form is run with floating on, and the floating movie once more with
    // MovieWillFloat set to 0.
    void playlistPassesOverEntriesThatCannotPlay_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("floatMode");
        for (const auto &[name, make] : playingForms())
            QTest::newRow(qPrintable(name)) << make << "1";
        QTest::newRow("floating movie, jumping")
            << Factory([] { return new frmFloatingMovie(floating::FloatingMovie); }) << "0";
    }
    void playlistPassesOverEntriesThatCannotPlay()
    {
        QFETCH(Factory, make);
        QFETCH(QString, floatMode);
        SaveSetting(settings::Application, settings::Section, QStringLiteral("MovieWillFloat"), floatMode);
        const QString good = m_clips->shortClip();
        // The stored video stands first, so the load goes on to entry 1, the text file.
        setUpPlaylist({m_clips->missing(), m_clips->textFile(), good, m_clips->randomBytes()}, false, false,
                      m_clips->missing());
        QPointer<SaverForm> form = make();
        // clipFailed counts the clips that cannot play, and positionChange is taken here as the
        // end of a clip.
        QSignalSpy failed(form->ActiveMovie1, &MediaPlayer::clipFailed);
        QSignalSpy ends(form->ActiveMovie1, &MediaPlayer::positionChange);
        QStringList played;
        // pictureSized is used as the sign that a clip really plays, and each such clip's name is
        // recorded.
        connect(form->ActiveMovie1, &MediaPlayer::pictureSized, this,
                [&] { played << form->ActiveMovie1->fileName(); });
        rt::handler([&] { form->Load(); });
        QVERIFY(m_boxes.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(played, QStringList{good}, 5000);
        // One failure is seen before the good clip first plays.
        QCOMPARE(failed.count(), 1);
        // At its end the two entries after it and the missing first one are passed over.
        QTRY_COMPARE_WITH_TIMEOUT(played, QStringList({good, good}), 10000);
        QCOMPARE(ends.count(), 1);
        // In all, four failures: one before the first play and three between the good clip's two
        // plays. The good clip ended only once.
        QCOMPARE(failed.count(), 4);
        QVERIFY(!rt::ending());
        delete form.data();
    }

    void listWithNothingPlayableStaysWithoutTryingAgain_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<bool>("randomOrder");
        for (const auto &[name, make] : playingForms())
            QTest::newRow(qPrintable(name)) << make << false;
        QTest::newRow("stationary, random order") << Factory([] { return new frm640x480; }) << true;
    }
    void listWithNothingPlayableStaysWithoutTryingAgain()
    {
        QFETCH(Factory, make);
        QFETCH(bool, randomOrder);
        // None of the four entries can play: a missing file, a text file, a directory and an
        // audio-only file.
        const QStringList bad{m_clips->missing(), m_clips->textFile(), m_clips->directory(), m_clips->audioOnly()};
        setUpPlaylist(bad, false, randomOrder, m_clips->missing());
        QPointer<SaverForm> form = make();
        QSignalSpy failed(form->ActiveMovie1, &MediaPlayer::clipFailed);
        rt::handler([&] { form->Load(); });
        // The test waits until there is at least one failure per entry, then pauses so that any
        // further tries can show.
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= bad.size(), 5000);
        QTest::qWait(500);
        const auto settled = failed.count();
        // In order each entry is tried once; at random until each was drawn.
        QVERIFY2(randomOrder ? settled < 100 : settled == bad.size(), qPrintable(QString::number(settled)));
        // A further second with no new failure shows that the list is not tried again.
        QTest::qWait(1000);
        QCOMPARE(failed.count(), settled);
        // The player is left holding one of the bad names, the form stays up, and the run does not
        // end.
        QVERIFY(bad.contains(form->ActiveMovie1->fileName()));
        QVERIFY(form->isVisible());
        QVERIFY(!rt::ending());
        delete form.data();
    }

    void singleFileThatCannotPlayStays()
    {
        // Single-file mode is on with a text file as the stored video, while the playlist holds a
        // clip that could play.
        setUpPlaylist({m_clips->shortClip()}, true, false, m_clips->textFile());
        QPointer<SaverForm> form = new frm640x480;
        QSignalSpy failed(form->ActiveMovie1, &MediaPlayer::clipFailed);
        rt::handler([&] { form->Load(); });
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        QTest::qWait(1000);
        // The failure is counted once and no further try follows.
        QCOMPARE(failed.count(), 1);
        // The playlist is not played instead.
        QCOMPARE(form->ActiveMovie1->fileName(), m_clips->textFile());
        delete form.data();
    }

    // Enter's text ends the screen while Delete's does not, so having any text is not the rule.
    // Keys with empty text never end it.
    void keyEndsTheScreenOnlyWithACharacter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text"); // as the X server gives it
        QTest::addColumn<bool>("overPlayer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << false << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << false << true;
        QTest::newRow("letter over the player") << int(Qt::Key_A) << "a" << true << true;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << "" << false << false;
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << false << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << false << false;
        QTest::newRow("Delete over the player") << int(Qt::Key_Delete) << "\x7f" << true << false;
    }
    void keyEndsTheScreenOnlyWithACharacter()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, overPlayer);
        QFETCH(bool, ends);
        // A stored name lets the load get past the no-video message, so the key press is the only
        // thing that can end the screen.
        settings::writeText(settings::VideoFile, QStringLiteral("/nowhere/clip.mpg"));
        QPointer<SaverForm> form = new frm640x480;
        rt::handler([&] { form->Load(); });
        QVERIFY(form && form->isVisible());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        // The press goes either straight to the player widget or to the form itself, and both must
        // behave the same way.
        QApplication::sendEvent(overPlayer ? static_cast<QWidget *>(form->ActiveMovie1) : form.data(), &press);
        // The form counts as ended whether it was destroyed, so the QPointer is null, or only
        // hidden.
        QCOMPARE(!form || !form->isVisible(), ends);
        delete form.data();
    }

    // The first four rows hold values that do not convert. The later rows convert but lie outside
    // what the form accepts: an interval of 40000, negative values, and a colour number too large.
    void settingThatCannotBeUsedStopsTheLoadAndIsNamed_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("speed") << Factory([] { return new frmFloatingMovie(floating::FloatingOneHalfScreenMovie); })
                               << "MovingMovieSpeed" << "fast";
        QTest::newRow("position") << Factory([] { return new frmFloatingMovie(floating::FloatingMovie); })
                                  << "AMoviePositionLeftWhenClosedFM" << "left";
        QTest::newRow("interval out of range") << Factory([] { return new frm640x480; }) << "FireGradInterval" << "40000";
        QTest::newRow("backdrop") << Factory([] { return new frmAbsoluteFullScreenVideo; }) << "BackDropColor" << "blue";
        // Values that convert but that the form cannot take.
        QTest::newRow("speed below 0") << Factory([] { return new frmFloatingMovie(floating::FloatingOneHalfScreenMovie); })
                                       << "MovingMovieSpeed" << "-1";
        QTest::newRow("floating interval below 0") << Factory([] { return new frmFloatingMovie(floating::FloatingMovie); })
                                                   << "FireGradInterval" << "-1";
        QTest::newRow("stationary interval below 0") << Factory([] { return new frm640x480; }) << "FireGradInterval" << "-1";
        QTest::newRow("full-screen interval below 0") << Factory([] { return new frmAbsoluteFullScreenVideo; })
                                                      << "FireGradInterval" << "-1";
        QTest::newRow("backdrop beyond the colours") << Factory([] { return new frm640x480; }) << "BackDropColor" << "16777216";
        QTest::newRow("floating backdrop below 0") << Factory([] { return new frmFloatingMovie(floating::FloatingOneFourthMovie); })
                                                   << "BackDropColor" << "-2";
    }
    void settingThatCannotBeUsedStopsTheLoadAndIsNamed()
    {
        QFETCH(Factory, make);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // A clip name is stored so that the message comes from the setting, not from the missing
        // video.
        settings::writeText(settings::VideoFile, QStringLiteral("/nowhere/clip.mpg"));
        SaveSetting(settings::Application, settings::Section, key, value);
        load(make);
        // The key is overwritten right after the load so that the value it held does not reach
        // later tests.
        SaveSetting(settings::Application, settings::Section, key, QStringLiteral("0"));
        QCOMPARE(m_boxes.size(), 1);
        // This message carries AppTitle, unlike the SoftwareTitle of the no-video message.
        QCOMPARE(m_boxes[0].title, rt::AppTitle);
        // Both the key and the value must appear in double quotes in the text.
        QVERIFY2(m_boxes[0].text.contains(u'"' + key + u'"') && m_boxes[0].text.contains(u'"' + value + u'"'),
                 qPrintable(m_boxes[0].text));
        // Unlike the no-video case, this load ends with the fatal status.
        QCOMPARE(rt::endStatus(), rt::FatalExitStatus);
    }
};

// These forms are widgets, so this test uses QTEST_MAIN, which creates an application object,
// where the other tests do not.
QTEST_MAIN(TestPlaybackForms)
#include "tst_playbackforms.moc"
