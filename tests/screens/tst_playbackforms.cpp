#include "platform/core/runtimeerror.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "screens/frm640x480.h"
#include "screens/frmabsolutefullscreenvideo.h"
#include "screens/frmfloatingmovie.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/messageboxrecorder.h"
#include "support/screenssandbox.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>

using Factory = std::function<SaverForm *()>;
Q_DECLARE_METATYPE(Factory)

// The playback forms' messages and what they store when they cannot play,
// offscreen, with the message boxes captured.
class TestPlaybackForms : public QObject
{
    Q_OBJECT

private:
    testkit::ScreensSandbox m_sandbox;
    testkit::MessageBoxRecorder m_boxes;

    // Loads a form the way start-up does, at the handler boundary.
    void load(const Factory &make)
    {
        QPointer<SaverForm> form = make();
        rt::handler([&] { form->Load(); });
        delete form.data();
    }

private slots:
    void initTestCase() { QVERIFY(m_sandbox.isValid()); }

    void init()
    {
        m_boxes.clear();
        m_sandbox.resetState();
        settings::writeText(settings::VideoFile, QString());
    }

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
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, rt::SoftwareTitle);
        QVERIFY(m_boxes[0].style & rt::MsgBoxInformation);
        QCOMPARE(m_boxes[0].text, shortText ? frmFloatingMovie::shortNoVideoText() : frm640x480::noVideoText());
        QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("There are no .mpg or .avi video files selected.")));
        QCOMPARE(m_boxes[0].text.contains(QStringLiteral("'Enter Pits'")), !shortText);
        QVERIFY(rt::ending());
        QCOMPARE(rt::endStatus(), 0);
        // The unload before the message stores the window's design place.
        if (!topKey.isEmpty())
            QCOMPARE(GetSetting(settings::Application, settings::Section, topKey), storedTop);
    }

    void lastDirectoryStandsInForAnEmptyVideoFile()
    {
        settings::writeText(settings::PathToLastDirectory, QStringLiteral("/nowhere/clip.mpg"));
        QPointer<SaverForm> form = new frm640x480;
        rt::handler([&] { form->Load(); });
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(form->ActiveMovie1->fileName(), QStringLiteral("/nowhere/clip.mpg"));
        delete form.data();
        settings::writeText(settings::PathToLastDirectory, QString());
    }

    void settingThatDoesNotConvertStopsTheLoad_data()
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
    }
    void settingThatDoesNotConvertStopsTheLoad()
    {
        QFETCH(Factory, make);
        QFETCH(QString, key);
        QFETCH(QString, value);
        settings::writeText(settings::VideoFile, QStringLiteral("/nowhere/clip.mpg"));
        SaveSetting(settings::Application, settings::Section, key, value);
        load(make);
        SaveSetting(settings::Application, settings::Section, key, QStringLiteral("0"));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, rt::AppTitle);
        QVERIFY2(m_boxes[0].text.contains(u'"' + key + u'"') && m_boxes[0].text.contains(u'"' + value + u'"'),
                 qPrintable(m_boxes[0].text));
        QCOMPARE(rt::endStatus(), rt::FatalExitStatus);
    }
};

QTEST_MAIN(TestPlaybackForms)
#include "tst_playbackforms.moc"
