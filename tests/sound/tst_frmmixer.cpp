/*
 * Drives the sound dialog frmMixer end to end against a private sound server that starts once for
 * the whole run. The tests check its layout, how the slider and label follow and set the sink
 * volume, the keyboard rule for the mute box, and when the mute preference is written to settings.
 * The namespace-local Dialog wraps one form and finds its controls by object name. pactl() reads
 * and sets the server's state, and stored() reads the saved preference. init clears the settings
 * file and the recorded message boxes, then resets the sink to full volume and unmuted, so every
 * case starts from the same state. main picks TestFrmMixer or NoMixer by scenario, and
 * withoutAnyMixer reruns this executable as a child with no sound server, where NoMixer runs.
 */
#include "platform/messagebox.h"
#include "platform/units.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "sound/frmmixer.h"
#include "soundtestsupport.h"
#include "support/controls.h"
#include "support/formcheck.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Level the tests expect as the slider's maximum when a sound server is present. The slider is
// inverted, so its value is FullVolume minus the sink level.
constexpr int FullVolume = 65536;
// Settings key of the mute box's preference. The dialog writes "0" or "1" under it.
const QString PreferenceKey = QStringLiteral("ScreensaverSoundMutePreference");

void store(const QString &value)
{
    SaveSetting(settings::Application, settings::Section, PreferenceKey, value);
}

QString stored()
{
    // The "<missing>" default tells a key that was never written apart from every value the dialog
    // writes, so tests can assert that nothing was stored.
    return GetSetting(settings::Application, settings::Section, PreferenceKey, QStringLiteral("<missing>"));
}

void forgetSettings()
{
    // Removing the file drops every setting of the application, not only PreferenceKey.
    QFile::remove(settingsFilePath(settings::Application));
}

// Where the slider's thumb is drawn now.
QPoint thumbCentre(QSlider *slider)
{
    // A member-less subclass that only re-exposes the protected initStyleOption, so it can be
    // called on an ordinary QSlider pointer.
    struct Access : QSlider
    {
        using QSlider::initStyleOption;
    };
    QStyleOptionSlider option;
    // The option is filled from the slider's current value, range and orientation, so the handle
    // rect below matches what is on screen.
    static_cast<Access *>(slider)->initStyleOption(&option);
    // subControlRect gives the handle's rect in the slider's own coordinates, and its centre is
    // where a press grabs the thumb.
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// The dialog as its user meets it, with its parts by name.
struct Dialog
{
    // Declared first on purpose: the member initialisers below run in declaration order, and each
    // of them looks up a child of form.
    std::unique_ptr<frmMixer> form = std::make_unique<frmMixer>();
    QSlider *slider = testkit::control<QSlider>(form.get(), QStringLiteral("sldMain"));
    QLabel *label = testkit::control<QLabel>(form.get(), QStringLiteral("lblMain"));
    QCheckBox *mute = testkit::control<QCheckBox>(form.get(), QStringLiteral("chkVolMute"));
    // Command1 is the Ok button and Command2 is Cancel.
    QPushButton *ok = testkit::control<QPushButton>(form.get(), QStringLiteral("Command1"));
    QPushButton *cancel = testkit::control<QPushButton>(form.get(), QStringLiteral("Command2"));

    bool show()
    {
        form->show();
        // False if the window is not exposed within the default timeout. Callers wrap it in
        // QVERIFY.
        return QTest::qWaitForWindowExposed(form.get());
    }

    // Repaints (as a window uncovered would) and gives the label's text.
    QString paintedLabel()
    {
        // repaint() paints at once rather than queueing, so the text read next already reflects
        // this paint. Tests rely on the label changing only when painted.
        form->repaint();
        return label->text();
    }

    // Sends a typed character where the focus is.
    void type(QWidget *focus, char character)
    {
        // Focus is moved first so the dialog sees the key where a user's focus would be.
        focus->setFocus();
        QTest::keyClick(focus, character);
    }
};

} // namespace

// The sound dialog against a real sound server, through real input.
class TestFrmMixer : public QObject
{
    Q_OBJECT

    soundtest::PrivatePulse m_pulse;
    testkit::Sandbox m_sandbox;
    QTemporaryDir m_noServer;
    testkit::MessageBoxRecorder m_boxes;

    // A Pactl bound to this run's private server, used to read and set the sink from outside the
    // dialog.
    soundtest::Pactl pactl() const { return m_pulse.pactl(); }

    // Shown, with the mixer's range in place and the volume painted.
    bool openReady(Dialog &d)
    {
        if (!d.show())
            return false;
        // Waits for two things: the mixer's range to arrive (maximum reaches FullVolume) and a
        // paint to replace the designer caption. Each poll repaints, so the label can change
        // between polls.
        return QTest::qWaitFor([&] { return d.slider->maximum() == FullVolume && d.paintedLabel() != u"lblMain"; });
    }

private slots:
    void initTestCase()
    {
        // Every case shares this one server, which is why init resets the sink before each case.
        QUORLIX_START_PULSE(m_pulse);
        soundtest::useForThisProcess(m_pulse);
    }

    void init()
    {
        forgetSettings();
        m_boxes.clear();
        // Earlier cases lower or mute the sink, so it is set back to full and unmuted here.
        QVERIFY(pactl().setSinkVolume(FullVolume));
        QVERIFY(pactl().setSinkMuted(false));
    }

    void cleanupTestCase() { m_pulse.stop(); }

    void laidOutAsDesigned()
    {
        Dialog d;
        // Each difference goes on its own line of the failure message.
        const QStringList differences = formcheck::differences(d.form.get(), frmMixer::design());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        // The form is expected at the top-left that centres the design's width and height on
        // screen.
        QCOMPARE(d.form->pos(), rt::centredTopLeft(frmMixer::design().width, frmMixer::design().height));
        // The frame takes what the menu bar leaves; nothing it holds is cut off.
        auto *frame = testkit::control<QGroupBox>(d.form.get(), QStringLiteral("Frame1"));
        // The casts give the braced list a single element type so the loop can iterate it.
        for (QWidget *control : {static_cast<QWidget *>(d.slider), static_cast<QWidget *>(d.label),
                                 static_cast<QWidget *>(d.mute), static_cast<QWidget *>(d.ok),
                                 static_cast<QWidget *>(d.cancel)})
            QVERIFY2(frame->rect().contains(control->geometry()), qPrintable(control->objectName()));
        // Checks the frame against its parent, the area the menu bar leaves.
        QVERIFY2(frame->parentWidget()->rect().contains(frame->geometry()), "the frame is cut off");
    }

    void labelKeepsItsCaptionUntilPainted()
    {
        Dialog d;
        // Before it is shown and painted, the label holds its designer caption.
        QCOMPARE(d.label->text(), QStringLiteral("lblMain"));
        QVERIFY(openReady(d));
        QCOMPARE(d.label->text(), QStringLiteral("100 %"));
    }

    void rangeAndStepsComeFromTheMixer()
    {
        Dialog d;
        QVERIFY(openReady(d));
        QCOMPARE(d.slider->minimum(), 0);
        QCOMPARE(d.slider->maximum(), FullVolume);
        // 6553 is a tenth of the 0..65536 range, truncated: 65536 / 10 = 6553.6 gives 6553.
        QCOMPARE(d.slider->tickInterval(), 6553);
        QCOMPARE(d.slider->pageStep(), 6553);
        // Full volume puts the thumb at the top.
        QCOMPARE(d.slider->value(), 0);
        QVERIFY(thumbCentre(d.slider).y() < d.slider->height() / 4);
    }

    void repaintFollowsOtherPrograms_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        // Rows pair a sink level with its label, e.g. 49152 / 65536 = 75 %. For 6554, 6554 / 65536
        // = 10.0009 %, which shows "10 %".
        QTest::newRow("three quarters") << 49152 << QStringLiteral("75 %");
        QTest::newRow("half") << 32768 << QStringLiteral("50 %");
        QTest::newRow("silent") << 0 << QStringLiteral("0 %");
        QTest::newRow("a tenth") << 6554 << QStringLiteral("10 %");
    }

    void repaintFollowsOtherPrograms()
    {
        QFETCH(int, level);
        QFETCH(QString, text);
        Dialog d;
        QVERIFY(openReady(d));
        // pactl plays another program changing the volume. QTRY_COMPARE repaints on each poll
        // until the label follows.
        QVERIFY(pactl().setSinkVolume(level));
        QTRY_COMPARE(d.paintedLabel(), text);
        // Inverted value, e.g. half: 65536 - 32768 = 32768.
        QCOMPARE(d.slider->value(), FullVolume - level);
    }

    void scrollMovesTheVolumeAtOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        // PageDown moves by the page step: 65536 - 6553 = 58983, and 58983 / 65536 = 90.0 %. Down
        // moves by 1, and 65535 / 65536 rounds to 100 %. End goes to the maximum value, which is
        // level 0.
        QTest::newRow("page down") << int(Qt::Key_PageDown) << FullVolume - 6553 << QStringLiteral("90 %");
        QTest::newRow("arrow down") << int(Qt::Key_Down) << FullVolume - 1 << QStringLiteral("100 %");
        QTest::newRow("end") << int(Qt::Key_End) << 0 << QStringLiteral("0 %");
    }

    void scrollMovesTheVolumeAtOnce()
    {
        QFETCH(int, key);
        QFETCH(int, level);
        QFETCH(QString, text);
        Dialog d;
        QVERIFY(openReady(d));
        QTest::keyClick(d.slider, Qt::Key(key));
        // The label is compared at once because the key updates it directly. The sink is polled
        // with QTRY because the server applies the change later.
        QCOMPARE(d.label->text(), text);
        QCOMPARE(d.slider->value(), FullVolume - level);
        QTRY_COMPARE(pactl().sinkVolume(), level);
        // Nothing is stored by moving the slider.
        QCOMPARE(stored(), QStringLiteral("<missing>"));
    }

    // Sends real press, move and release events at thumb positions computed from the style.
    void everyStepOfADragMovesTheVolume()
    {
        Dialog d;
        QVERIFY(openReady(d));
        const QPoint start = thumbCentre(d.slider);
        QTest::mousePress(d.slider, Qt::LeftButton, {}, start);
        const QPoint halfway(start.x(), d.slider->height() / 2);
        // Moves to mid height while the button is still held down.
        QTest::mouseMove(d.slider, halfway);
        // The volume moved before the button is let go.
        QTRY_VERIFY(pactl().sinkVolume() < FullVolume * 3 / 4);
        QVERIFY(pactl().sinkVolume() > FullVolume / 4);
        QTest::mouseMove(d.slider, QPoint(start.x(), d.slider->height() - 1));
        // Release on the bottom row, which is the slider's maximum value and level 0.
        QTest::mouseRelease(d.slider, Qt::LeftButton, {}, QPoint(start.x(), d.slider->height() - 1));
        QTRY_COMPARE(pactl().sinkVolume(), 0);
        QCOMPARE(d.label->text(), QStringLiteral("0 %"));
    }

    void keyboardRule_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<char>("character");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<bool>("unmuted");
        const QString slider = QStringLiteral("sldMain");
        // Each row gives the box state before, the focused control, the character, the box state
        // after, and whether the sink ends unmuted. The sink starts muted.
        QTest::newRow("x checks the box") << false << slider << 'x' << true << false;
        QTest::newRow("x unchecks it") << true << slider << 'x' << false << false;
        // Upper-case S unmutes the sink at once and leaves the box unchecked. With the box checked
        // it only unchecks it.
        QTest::newRow("S unmutes, box stays unchecked") << false << slider << 'S' << false << true;
        QTest::newRow("S with the box checked unchecks only") << true << slider << 'S' << false << false;
        // The rule holds wherever focus is: a character typed on Ok checks the box and closes
        // nothing.
        QTest::newRow("typed on the Ok button") << false << QStringLiteral("Command1") << 'q' << true << false;
        // A space presses only buttons; on the slider it is a character.
        QTest::newRow("space on the slider") << false << slider << ' ' << true << false;
    }

    void keyboardRule()
    {
        QFETCH(bool, checked);
        QFETCH(QString, focus);
        QFETCH(char, character);
        QFETCH(bool, checkedAfter);
        QFETCH(bool, unmuted);
        // The sink starts muted so an unmute can be seen.
        QVERIFY(pactl().setSinkMuted(true));
        Dialog d;
        QVERIFY(openReady(d));
        d.mute->setChecked(checked);
        auto *target = testkit::control<QWidget>(d.form.get(), focus);
        d.type(target, character);
        QCOMPARE(d.mute->isChecked(), checkedAfter);
        // A typed character never closes the dialog.
        QVERIFY(d.form->isVisible());
        if (unmuted)
            QTRY_VERIFY(!pactl().sinkMuted());
        else
            QVERIFY(pactl().sinkMuted());
    }

    // Keys that confirm, cancel or press a button leave the box as it is
    // shown, so what the dialog saves is what the user saw.
    void buttonKeysKeepTheBox_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("expected");
        const QString ok = QStringLiteral("Command1");
        const QString cancel = QStringLiteral("Command2");
        const QString slider = QStringLiteral("sldMain");
        const QString box = QStringLiteral("chkVolMute");
        const QString none = QStringLiteral("<missing>");
        // Each row gives the box state, focus, key, box after, whether the dialog closes, and the
        // expected stored text. "1" or "0" means Ok saved the box; "<missing>" means nothing was
        // saved.
        QTest::newRow("Enter on Ok, checked") << true << ok << int(Qt::Key_Return) << true << true << QStringLiteral("1");
        QTest::newRow("Enter on Ok, unchecked") << false << ok << int(Qt::Key_Return) << false << true << QStringLiteral("0");
        QTest::newRow("keypad Enter on Ok") << true << ok << int(Qt::Key_Enter) << true << true << QStringLiteral("1");
        QTest::newRow("space on Ok, checked") << true << ok << int(Qt::Key_Space) << true << true << QStringLiteral("1");
        QTest::newRow("space on Ok, unchecked") << false << ok << int(Qt::Key_Space) << false << true << QStringLiteral("0");
        // Escape neither presses Ok nor closes the dialog.
        QTest::newRow("Escape on Ok") << true << ok << int(Qt::Key_Escape) << true << false << none;
        QTest::newRow("Enter on Cancel") << false << cancel << int(Qt::Key_Return) << false << true << none;
        // Cancel closes the dialog but stores nothing.
        QTest::newRow("space on Cancel") << true << cancel << int(Qt::Key_Space) << true << true << none;
        // No button is the default one: Enter on the slider closes nothing.
        QTest::newRow("Enter on the slider") << false << slider << int(Qt::Key_Return) << false << false << none;
        QTest::newRow("Escape on the slider") << true << slider << int(Qt::Key_Escape) << true << false << none;
        // The box is a button too: a space toggles it once.
        QTest::newRow("space on the box, unchecked") << false << box << int(Qt::Key_Space) << true << false << none;
        QTest::newRow("space on the box, checked") << true << box << int(Qt::Key_Space) << false << false << none;
    }

    void buttonKeysKeepTheBox()
    {
        QFETCH(bool, checked);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, checkedAfter);
        QFETCH(bool, closes);
        QFETCH(QString, expected);
        Dialog d;
        QVERIFY(openReady(d));
        d.mute->setChecked(checked);
        auto *target = testkit::control<QWidget>(d.form.get(), focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // Polled because the dialog can hide after keyClick returns.
        QTRY_COMPARE(d.form->isVisible(), !closes);
        QCOMPARE(d.mute->isChecked(), checkedAfter);
        QCOMPARE(stored(), expected);
        // No key here mutes the sink: the box only decides what is stored.
        QVERIFY(!pactl().sinkMuted());
    }

    void checkBoxChangesNoSoundAtOnce()
    {
        Dialog d;
        QVERIFY(openReady(d));
        // Clicks 8 px from the left edge at mid height, which lands on the box's indicator.
        QTest::mouseClick(d.mute, Qt::LeftButton, {}, QPoint(8, d.mute->height() / 2));
        QVERIFY(d.mute->isChecked());
        // Checking the box neither mutes the sink nor stores anything until the dialog is
        // confirmed.
        QVERIFY(!pactl().sinkMuted());
        QCOMPARE(stored(), QStringLiteral("<missing>"));
    }

    void okStoresThePreference_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ok, checked") << true << false << QStringLiteral("1");
        QTest::newRow("Ok, unchecked") << false << false << QStringLiteral("0");
        QTest::newRow("File Close, checked") << true << true << QStringLiteral("1");
        QTest::newRow("File Close, unchecked") << false << true << QStringLiteral("0");
    }

    void okStoresThePreference()
    {
        QFETCH(bool, checked);
        QFETCH(bool, byMenu);
        QFETCH(QString, expected);
        // Stores the opposite of the wanted state so the click below flips the box to it. This
        // proves Ok writes what the box shows.
        store(checked ? QStringLiteral("0") : QStringLiteral("1"));
        Dialog d;
        QVERIFY(openReady(d));
        QCOMPARE(d.mute->isChecked(), !checked);
        QTest::mouseClick(d.mute, Qt::LeftButton, {}, QPoint(8, d.mute->height() / 2));
        QCOMPARE(d.mute->isChecked(), checked);
        if (byMenu) {
            // Alt+F opens the File menu, and C picks Close from the popup. The test expects this
            // to accept the dialog just as Ok does.
            QTest::keyClick(d.form.get(), Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
        } else {
            QTest::mouseClick(d.ok, Qt::LeftButton);
        }
        QTRY_VERIFY(!d.form->isVisible());
        QCOMPARE(d.form->result(), int(QDialog::Accepted));
        QCOMPARE(stored(), expected);
    }

    void cancelKeepsTheVolumeAndStoresNothing()
    {
        // With "1" stored the box opens checked, so the click below unchecks it.
        store(QStringLiteral("1"));
        Dialog d;
        QVERIFY(openReady(d));
        QTest::keyClick(d.slider, Qt::Key_PageDown);
        QTest::mouseClick(d.mute, Qt::LeftButton, {}, QPoint(8, d.mute->height() / 2));
        QVERIFY(!d.mute->isChecked());
        QTest::mouseClick(d.cancel, Qt::LeftButton);
        QVERIFY(!d.form->isVisible());
        QCOMPARE(d.form->result(), int(QDialog::Rejected));
        QCOMPARE(stored(), QStringLiteral("1"));
        // Cancel does not undo the slider move: the sink stays one page step down, at 58983.
        QTRY_COMPARE(pactl().sinkVolume(), FullVolume - 6553);
    }

    void closeBoxStoresNothing()
    {
        Dialog d;
        QVERIFY(openReady(d));
        QTest::mouseClick(d.mute, Qt::LeftButton, {}, QPoint(8, d.mute->height() / 2));
        // close() returns true when the close is accepted. The dialog then reports Rejected and
        // nothing is stored.
        QVERIFY(d.form->close());
        QCOMPARE(d.form->result(), int(QDialog::Rejected));
        QCOMPARE(stored(), QStringLiteral("<missing>"));
    }

    void escapeClosesNothing()
    {
        Dialog d;
        QVERIFY(openReady(d));
        // Escape neither closes the dialog nor counts as a typed character.
        QTest::keyClick(d.slider, Qt::Key_Escape);
        QVERIFY(d.form->isVisible());
        QVERIFY(!d.mute->isChecked());
    }

    void loadReadsThePreference_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<bool>("checked");
        // Each row maps stored text to the box state at load. Only values read as 1 check the box:
        // "1" and "1.4" do, while "70000", "-1" and junk do not.
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("never stored") << QString() << false;
        QTest::newRow("abc") << QStringLiteral("abc") << false;
        QTest::newRow("1.4 reads as 1") << QStringLiteral("1.4") << true;
        QTest::newRow("70000 overflows") << QStringLiteral("70000") << false;
        QTest::newRow("-1") << QStringLiteral("-1") << false;
    }

    void loadReadsThePreference()
    {
        QFETCH(QString, preference);
        QFETCH(bool, checked);
        // A null QString means the key is never written, which is a different case from storing an
        // empty string.
        if (!preference.isNull())
            store(preference);
        Dialog d;
        // The box is checked against the stored value before the dialog is shown.
        QCOMPARE(d.mute->isChecked(), checked);
    }

    void helpOnRightButtonRelease_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("startsWith");
        QTest::addColumn<QString>("endsWith");
        QTest::newRow("slider") << QStringLiteral("sldMain")
                                << QStringLiteral("This volume control and the mute control below handle the computer "
                                                  "speakers system-wide.  The overall")
                                << QStringLiteral("sounds if you have a sound card on this system.");
        QTest::newRow("mute box") << QStringLiteral("chkVolMute")
                                  << QStringLiteral("This mute control handles the computer speakers system-wide.  "
                                                    "The overall system speaker mute and volume")
                                  << QStringLiteral("sounds if you have a sound card on this system.");
    }

    void helpOnRightButtonRelease()
    {
        QFETCH(QString, control);
        QFETCH(QString, startsWith);
        QFETCH(QString, endsWith);
        Dialog d;
        QVERIFY(openReady(d));
        auto *target = testkit::control<QWidget>(d.form.get(), control);
        // 8 px in at mid height, inside both the slider and the box.
        const QPoint inside(8, target->height() / 2);
        // A left click shows no help, and neither does a right press; only the right release does.
        QTest::mouseClick(target, Qt::LeftButton, {}, inside);
        QCOMPARE(m_boxes.size(), 0);
        QTest::mousePress(target, Qt::RightButton, {}, inside);
        QCOMPARE(m_boxes.size(), 0);
        QTest::mouseRelease(target, Qt::RightButton, {}, inside);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].text.startsWith(startsWith), qPrintable(m_boxes[0].text));
        QVERIFY(m_boxes[0].text.endsWith(endsWith));
        QCOMPARE(m_boxes[0].title, rt::SoftwareTitle);
        // Help appears as an information box titled with the software's title.
        QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    }

    void mixerAnsweringLate()
    {
        // The guard resumes the server even when a check returns early, so later cases still have
        // a server.
        auto thaw = qScopeGuard([this] { m_pulse.resume(); });
        QVERIFY(m_pulse.suspend());
        Dialog d;
        QVERIFY(d.show());
        // While the server is suspended, the dialog paints but leaves the caption, and the range
        // stays 0..0.
        QCOMPARE(d.paintedLabel(), QStringLiteral("lblMain"));
        QCOMPARE(d.slider->maximum(), 0);
        QVERIFY(m_pulse.resume());
        // After the resume, the range and page step arrive without the dialog being reopened.
        QTRY_COMPARE(d.slider->maximum(), FullVolume);
        QCOMPARE(d.slider->pageStep(), 6553);
        QTRY_COMPARE(d.paintedLabel(), QStringLiteral("100 %"));
    }

    void mixerIsReleasedWhenTheDialogCloses()
    {
        const qint64 pid = QCoreApplication::applicationPid();
        // Polled because clients of earlier cases' dialogs may still be disconnecting.
        QTRY_COMPARE(pactl().clientsOf(pid), 0);
        Dialog d;
        QVERIFY(openReady(d));
        // An open dialog holds exactly one client, and it is gone once Ok closes the dialog.
        QCOMPARE(pactl().clientsOf(pid), 1);
        QTest::mouseClick(d.ok, Qt::LeftButton);
        QTRY_COMPARE(pactl().clientsOf(pid), 0);
    }

    void withoutAnyMixer()
    {
        // Runs this executable as a child in the "nomixer" scenario, with no sound server and this
        // run's sandboxed config home. Its output becomes the failure message.
        const soundtest::ChildRun run = soundtest::runScenario(
            QStringLiteral("nomixer"), soundtest::withoutSoundServer(m_noServer.path(), m_sandbox.configHome()));
        QVERIFY2(run.passed(), qPrintable(run.output));
    }
};

// Run as a child without any sound server.
class NoMixer : public QObject
{
    Q_OBJECT

private slots:
    // NoMixer runs in a separate process, so it clears the settings file itself.
    void init() { forgetSettings(); }

    void opensWithTheLabelUnchanged()
    {
        Dialog d;
        QVERIFY(d.show());
        // However often it repaints, before and after the mixer's (empty) answer.
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(d.paintedLabel(), QStringLiteral("lblMain"));
            QTest::qWait(20);
        }
        QCOMPARE(d.slider->minimum(), 0);
        QCOMPARE(d.slider->maximum(), 0);
        // Without a mixer the range and page step stay at 0.
        QCOMPARE(d.slider->pageStep(), 0);
    }

    void scrollingDoesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("page down") << int(Qt::Key_PageDown);
        QTest::newRow("arrow down") << int(Qt::Key_Down);
        QTest::newRow("end") << int(Qt::Key_End);
        QTest::newRow("home") << int(Qt::Key_Home);
    }

    void scrollingDoesNothing()
    {
        QFETCH(int, key);
        Dialog d;
        QVERIFY(d.show());
        QTest::keyClick(d.slider, Qt::Key(key));
        // A click near the bottom would move a real slider. With a 0..0 range the value stays 0.
        QTest::mouseClick(d.slider, Qt::LeftButton, {}, QPoint(d.slider->width() / 2, d.slider->height() - 5));
        QCOMPARE(d.slider->value(), 0);
        QCOMPARE(d.paintedLabel(), QStringLiteral("lblMain"));
    }

    void okStillStoresThePreference()
    {
        Dialog d;
        QVERIFY(d.show());
        // The keyboard rule works without a mixer, and Ok still saves the box.
        d.type(d.slider, 'x');
        QVERIFY(d.mute->isChecked());
        QTest::mouseClick(d.ok, Qt::LeftButton);
        QCOMPARE(stored(), QStringLiteral("1"));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The child started by withoutAnyMixer takes this branch. Otherwise the full suite runs.
    if (soundtest::scenario() == QLatin1String("nomixer")) {
        NoMixer test;
        return QTest::qExec(&test, argc, argv);
    }
    TestFrmMixer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmmixer.moc"
