/*
 * Drives the screensaver's configuration dialog through Qt Test the way a user would, with mouse
 * clicks on radio buttons, check boxes, scroll bar parts and the menu bar, and with keys, then
 * checks what each action shows and what it writes to the settings store. init gives every test a
 * fresh sandbox. cleanup unloads every form a test may have left, flushes their deletions and
 * takes back a pending quit, then drops the sandbox. Message boxes come through a
 * MessageBoxRecorder. A modal child window is handled by a polling timer that must be armed before
 * the click that opens it, because that click blocks in the window's own event loop. Most tests
 * pair a _data table of stored settings or clicks with a slot that loads the dialog and compares
 * controls and stored keys.
 */
#include "config/configuredialog.h"
#include "config/frmabout640x480.h"
#include "config/frmmousesensitivity.h"
#include "config/frmconfigure.h"
#include "platform/core/runtimeerror.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "sound/alsamixer.h"
#include "sound/frmmixer.h"
#include "startup/videoscr.h"
#include "configtestsupport.h"
#include "support/controls.h"
#include "support/formcheck.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <optional>
#include <source_location>

using Settings = QMap<QString, QString>;
// Lets videoscr::Screen travel through QTest data columns and QFETCH, which carry their values as
// QVariant.
Q_DECLARE_METATYPE(videoscr::Screen)

namespace {

// Default handed to GetSetting, so a key that was never written reads back as this marker and
// tests can tell it apart from any value the dialog stored.
const QString Missing = QStringLiteral("<missing>");
// Title every help box must carry; expectBoxes compares each recorded box against it.
const QString BoxTitle = QStringLiteral("Quorlix Software Video Screensaver");

// Reads one key of the dialog's settings section, giving Missing when the key is absent.
QString stored(const QString &key)
{
    return GetSetting(settings::Application, settings::Section, key, Missing);
}

// Writes each pair into the dialog's section, normally before open() so the load sees it. QMap
// iterates in sorted key order, so several keys are written alphabetically, not in the order the
// braces list them.
void store(const Settings &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        SaveSetting(settings::Application, settings::Section, it.key(), it.value());
}

// Every key of the dialog's section as stored now.
Settings storedKeys()
{
    Settings all;
    for (const settings::Key *key : settings::allKeys()) {
        // Only keys declared under the dialog's section count. A key not yet written enters as
        // Missing, so writing it later shows up in changedKeys.
        if (key->section == &settings::Section)
            all.insert(key->keyName(), stored(key->keyName()));
    }
    return all;
}

// The keys whose stored value differs between two snapshots.
QStringList changedKeys(const Settings &before, const Settings &after)
{
    // Only keys of `after` are walked, so a key present only in `before` is never reported. The
    // result follows QMap's sorted order, e.g. BackDropColor before GradOn.
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // QMap::value gives an empty QString for a key absent from `before`.
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

// Keys in the order the settings file holds them.
QStringList keysInFileOrder()
{
    // Reads the raw file rather than going through the settings API, because only the file shows
    // the order in which keys were first written.
    QFile file(settingsFilePath(settings::Application));
    // An unreadable or absent file gives an empty list, which then fails any comparison with
    // expected keys.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const int equals = line.indexOf('=');
        // A line counts only if its '=' comes after at least one character and it is not a
        // [section] header; e.g. "GradOn=0" gives "GradOn", and "[x]" or "=v" give nothing.
        if (equals > 0 && !line.startsWith('['))
            keys << QString::fromUtf8(line.left(equals)).trimmed();
    }
    return keys;
}

// Runs pending deleteLater calls at once, so a form the dialog unloaded is really gone before
// isLoaded or findChildren is checked; the next call then handles any other queued events.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs `action` once on the next modal window that comes up, from inside
// its own event loop.
void onNextModal(std::function<void(QWidget *)> action)
{
    // The timer is parented to the application so it outlives this call; polling every 20 ms works
    // because the caller's click blocks in the modal's exec, whose loop still fires the timer.
    auto *timer = new QTimer(qApp);
    // The modal already up when the watch is armed is remembered, so the action waits for a new
    // one instead of acting on the window the caller is already inside.
    QWidget *before = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        // A modal that exists but is not yet visible is passed over until a later tick.
        if (!modal || modal == before || !modal->isVisible())
            return;
        // Stopped and scheduled for deletion before the action runs, so the action runs once even
        // if it opens or closes further modals.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(20);
}

// Gives the centre of the button's check or radio indicator as the button's style lays it out, a
// point on the part of the button that a click toggles.
QPoint indicatorCentre(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // Radio and check indicators are separate style sub-elements, so the kind is chosen from the
    // button's class.
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    return button->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button)
        .center();
}

// Where an arrow or the page area of a scroll bar lies.
QPoint scrollPart(QScrollBar *bar, QStyle::SubControl part)
{
    // QScrollBar::initStyleOption is protected; this local type declares no members of its own and
    // only re-exports that call, so the bar's current option, with its range, value and
    // orientation, can be filled in.
    struct Access : QScrollBar
    {
        using QScrollBar::initStyleOption;
    };
    QStyleOptionSlider option;
    static_cast<Access *>(bar)->initStyleOption(&option);
    // The style is asked where the part lies for that option, so a click hits the arrow, the page
    // area or the thumb wherever this style draws it.
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

} // namespace

// Each private slot is one test, run between init and cleanup; the helpers reach the dialog
// through frmConfigure::get() and find controls by object name.
class TestFrmConfigure : public QObject
{
    Q_OBJECT

    std::optional<testkit::Sandbox> m_sandbox;
    // Holds every message box requested during a test; cleared in init and read by expectBoxes and
    // the size checks.
    testkit::MessageBoxRecorder m_boxes;
    QStringList m_log; // boxes ("box:<text>") and child windows, in turn

    // Calls get() only while the dialog is loaded and gives null otherwise, so tests check a
    // closed dialog through isLoaded and not through this.
    frmConfigure *form() const { return frmConfigure::isLoaded() ? frmConfigure::get() : nullptr; }

    template<class T>
    T *control(const char *name, std::source_location where = std::source_location::current()) const
    {
        // The caller's source location is passed to testkit::control together with the name.
        return testkit::control<T>(frmConfigure::get(), QLatin1String(name), where);
    }
    QRadioButton *option(const char *name) const { return control<QRadioButton>(name); }
    QCheckBox *box(const char *name) const { return control<QCheckBox>(name); }
    QScrollBar *bar(const char *name) const { return control<QScrollBar>(name); }

    // Opened as the launcher opens it.
    frmConfigure *open()
    {
        // Opens the dialog through the same entry point the launcher uses, then waits until the
        // window is exposed; null tells the caller that loading or showing failed.
        showConfigureDialog();
        frmConfigure *dialog = form();
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        return dialog;
    }

    void click(QAbstractButton *button)
    {
        // Refuses to click a hidden or disabled button, so no test passes on a click a user could
        // not make. A failing QVERIFY2 here records the failure and returns from this helper only.
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
        // Push buttons are clicked at their centre; check and radio buttons on their indicator.
        if (qobject_cast<QPushButton *>(button))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::mouseClick(button, Qt::LeftButton, {}, indicatorCentre(button));
    }
    void clickButton(const char *name) { click(control<QPushButton>(name)); }

    void clickMenuBar(const QString &caption)
    {
        // The dialog's own menu bar is searched; captions are compared with their ampersands, e.g.
        // "&Color".
        auto *menuBar = frmConfigure::get()->findChild<QMenuBar *>();
        QVERIFY(menuBar);
        for (QAction *action : menuBar->actions()) {
            if (action->text() == caption) {
                // Clicked at the entry's place on the bar: a top-level menu opens as a popup,
                // while an entry with no menu of its own triggers its action at once.
                QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(action).center());
                return;
            }
        }
        // Reached only when no entry on the bar has that caption.
        QFAIL(qPrintable(QStringLiteral("no menu ") + caption));
    }

    void clickFileMenuEntry(const QString &caption)
    {
        // Opening File leaves its menu as the active popup, which the next line picks up.
        clickMenuBar(QStringLiteral("&File"));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == caption) {
                // Clicked at the entry's place in the open menu, as a user would.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        // Reached only when File has no entry with that caption.
        QFAIL(qPrintable(QStringLiteral("no entry ") + caption));
    }

    void clickScroll(QScrollBar *scrollBar, QStyle::SubControl part, int times = 1)
    {
        // A hidden or disabled bar fails here before any click.
        QVERIFY(scrollBar->isVisible() && scrollBar->isEnabled());
        // Each click on an arrow moves the bar by its small step and each click on a page area by
        // its large step; e.g. two clicks on SC_ScrollBarAddLine of the speed bar take 50 to 70.
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(scrollBar, Qt::LeftButton, {}, scrollPart(scrollBar, part));
    }

    // Sets a floating-box state through a click when it differs.
    void setFloating(bool on)
    {
        // Checked first because a click toggles the box; an unconditional click would flip a box
        // that is already in the wanted state.
        if (box("chkFloatingMovie")->isChecked() != on)
            click(box("chkFloatingMovie"));
    }

    // What start-up opens for "/S" with the settings stored now.
    static videoscr::Screen screenForS()
    {
        // The size string and the always-true callback are held fixed, so between calls the result
        // differs only with the settings stored at that moment.
        const videoscr::Decision decision = videoscr::decide(QStringLiteral("/S"), videoscr::readDisplayModes,
                                                             QStringLiteral("1024x768"), [] { return true; });
        return decision.screen;
    }

    // Every help box of the dialog is an information box with one title.
    void expectBoxes(const QStringList &texts)
    {
        // Collects the texts and checks title and information style box by box along the way.
        QStringList shown;
        for (const rt::MessageBoxRequest &request : m_boxes.boxes()) {
            shown << request.text;
            QCOMPARE(request.title, BoxTitle);
            QCOMPARE(request.style, int(rt::MsgBoxInformation));
        }
        // Compared as one ordered list, so an extra, missing or reordered box fails too.
        QCOMPARE(shown, texts);
    }

private slots:
    void initTestCase()
    {
        // Registered once before any test so the Screen data column can be fetched.
        qRegisterMetaType<videoscr::Screen>();
        // No sound server (the sandbox's runtime folder has none): the sound
        // dialog opens without a mixer.
        qunsetenv("PULSE_SERVER");
        // Both sound server variables are cleared, leaving the sandbox's runtime folder as the
        // only place to look.
        qunsetenv("PULSE_RUNTIME_PATH");
        sound::silenceAlsaDiagnostics();
        // Each box requested is appended to m_log while it is up, so a test sees boxes and child
        // windows in the order they came.
        m_boxes.setWhileShown([this](const rt::MessageBoxRequest &request) { m_log << QStringLiteral("box:") + request.text; });
    }

    void init()
    {
        // A new sandbox for every test; the fresh-load test relies on it holding no settings of
        // the dialog's section.
        m_sandbox.emplace();
        QVERIFY(m_sandbox->isValid());
        // Several tests close every form; this keeps the application running when none is left
        // loaded.
        forms::quitWhenNoneLoaded(false);
        // The playlist editor opens on a folder of this test.
        settings::writeText(settings::PathToLastDirectoryFrmFileLister, m_sandbox->path());
        // Both records are emptied so counts and logs refer to this test alone.
        m_log.clear();
        m_boxes.clear();
    }

    void cleanup()
    {
        // Every form a test may have loaded is unloaded, and its deletion flushed, before the
        // sandbox goes, so the next test starts with no form loaded.
        frmConfigure::unload();
        frmAbout640x480::unload();
        frmFileLister::unload();
        flushDeletes();
        if (rt::ending()) {
            // Ending asked every event loop to quit, later ones too; a run
            // of the application's own loop takes that request back.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            // The posted exit ends this nested run at once, and the test run then goes on as
            // before.
            QCoreApplication::exec();
        }
        // Dropping the sandbox ends this test's settings.
        m_sandbox.reset();
    }

    // No stored settings: the table's layout, with what the load changes.
    void freshLoadIsTheDesignWithTheLoadedStates()
    {
        // Opened with nothing stored but the playlist folder init wrote.
        QVERIFY(open());
        // The expected state starts as the design table, and only the changes the load makes are
        // applied to it, so every other control must match its design exactly.
        forms::Design expected = frmConfigure::design();
        for (forms::Control &c : expected.controls) {
            const QString name = QLatin1String(c.name);
            // Captions, visibility and enabled states the load changes; txtFireGradient shows "6"
            // for the 6000 ms default at the narrow 200-twip width, and the interval and colour
            // controls are hidden because the gradient loads off.
            if (name == u"chkGradOn")
                c.caption = QStringLiteral("Gradient background is OFF");
            else if (name == u"chkFloatingMovie")
                c.caption = QStringLiteral("Movie will float while playing.");
            else if (name == u"chkTrails")
                c.caption = QStringLiteral("Picture trails are ON"), c.visible = false;
            else if (name == u"chkScrollTheTitleBar")
                c.caption = QStringLiteral("Titlebar Scroll ON");
            else if (name == u"cmdChooseMultiples")
                c.enabled = false;
            else if (name == u"txtFireGradient")
                c.caption = QStringLiteral("6"), c.rect.width = 200, c.visible = false;
            else if (QStringList{"HScroll1", "hscRed", "hscGreen", "hscBlue"}.contains(name))
                c.visible = false, c.enabled = false;
            else if (QStringList{"Label13", "Label1", "Label6", "Label8", "Label9", "txtRed", "txtGreen", "txtBlue"}
                         .contains(name))
                c.visible = false;
        }
        // Any difference is reported, one per line, in the failure message.
        const QStringList differences = formcheck::differences(form(), expected);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        // Centred at load, menu bar included.
        QCOMPARE(form()->pos(), rt::centredTopLeft(rt::pixelsToTwipsX(form()->width()), rt::pixelsToTwipsY(form()->height())));
        // The window is taller than the design height because the menu bar is added; the position
        // above is checked against the centre for that full size, converted to twips.
        QVERIFY(form()->height() > rt::twipsToPixelsY(expected.height));
        QCOMPARE(form()->windowTitle(), QStringLiteral("Quorlix Software Video Screensaver Configuration"));

        // Tooltips on the help labels are checked exactly, including their differing capitals.
        QCOMPARE(control<QLabel>("Label2")->toolTip(),
                 QStringLiteral("Click me with the Right Mouse Button or any other control on this form for help"));
        QCOMPARE(control<QLabel>("Label13")->toolTip(), QStringLiteral("Click me with the right mouse button for help"));
        for (const char *level : {"Label6", "Label8", "Label9"})
            QCOMPARE(control<QLabel>(level)->toolTip(), QStringLiteral("Click me with the Right mouse button"));

        // Defaults with nothing stored: small moving frames, floating on, speed 50, gradient off,
        // trails checked though hidden, single file, and the display-properties movie off.
        QVERIFY(option("optSmallMovingFrames")->isChecked());
        QVERIFY(box("chkFloatingMovie")->isChecked());
        QCOMPARE(bar("hscMovingFrameSpeed")->value(), 50);
        QVERIFY(!box("chkGradOn")->isChecked());
        QVERIFY(box("chkTrails")->isChecked());
        QVERIFY(option("optSingleFile")->isChecked());
        QVERIFY(option("optMovieOFF")->isChecked());
        QVERIFY(!option("optDisplayPropertiesMovieON")->isChecked());
        // Interval 6000 ms and all three levels 255.
        QCOMPARE(bar("HScroll1")->value(), 6000);
        for (const char *level : {"hscRed", "hscGreen", "hscBlue"})
            QCOMPARE(bar(level)->value(), 255);
        // Opening has stored the gradient box's value, and nothing else.
        QCOMPARE(keysInFileOrder(), (QStringList{"PathToLastDirectoryFrmFileLister", "GradOn"}));
        // PathToLastDirectoryFrmFileLister was written by init, so GradOn, stored as 0, is the
        // only key the load adds.
        QCOMPARE(stored(QStringLiteral("GradOn")), QStringLiteral("0"));
        // Opening shows no box.
        QVERIFY(m_boxes.isEmpty());
    }

    void loadShowsTheStoredMode_data()
    {
        // Each row: the settings stored, the size option that must end up selected, and what must
        // be shown, checked or enabled after the load, with the GradOn value the load writes.
        QTest::addColumn<Settings>("store");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("floatingShown");
        QTest::addColumn<bool>("speedShown");
        QTest::addColumn<bool>("gradientOn");
        QTest::addColumn<bool>("gradientEnabled");
        QTest::addColumn<bool>("trailsShown");
        QTest::addColumn<QString>("gradOnAfterLoad");

        // Each as OK stores it: every mode key written, one of them True.
        const auto saved = [](const char *modeKey, const char *gradOn, const char *floats) {
            Settings s;
            // All six mode keys are written, True only for modeKey, and trails are stored as 1 in
            // every row.
            for (const char *key : {"FullScreenDisplayMode", "AbsoluteFullScreenDisplayMode", "OneHalfScreenDisplayMode",
                                    "OneFourthScreenDisplayMode", "OneSixteenthScreenDisplayMode",
                                    "SmallMovingFramesMode"})
                s.insert(QLatin1String(key), QLatin1String(qstrcmp(key, modeKey) == 0 ? "True" : "False"));
            s.insert(QStringLiteral("GradOn"), QLatin1String(gradOn));
            s.insert(QStringLiteral("MovieWillFloat"), QLatin1String(floats));
            s.insert(QStringLiteral("PictureTrails"), QStringLiteral("1"));
            return s;
        };
        // Full screen wins over a stored GradOn 1: no floating box, speed bar or trails box, the
        // gradient box unchecked and disabled, and the load rewrites GradOn to 0.
        QTest::newRow("FULL SCREEN, GradOn 1") << saved("AbsoluteFullScreenDisplayMode", "1", "1")
                                                << "optAbsoluteFullScreenVideo" << false << false << false << false << false << "0";
        // Floating stored off changes nothing in full screen; those controls are hidden anyway.
        QTest::newRow("FULL SCREEN, not floating") << saved("AbsoluteFullScreenDisplayMode", "1", "0")
                                                    << "optAbsoluteFullScreenVideo" << false << false << false << false << false << "0";
        // Large stationary keeps the gradient on and usable while hiding the floating box, speed
        // bar and trails.
        QTest::newRow("large stationary, GradOn 1") << saved("FullScreenDisplayMode", "1", "1") << "optFullScreen"
                                                     << false << false << true << true << false << "1";
        // At one half the speed bar and trails box follow floating, while the gradient stays on
        // either way.
        QTest::newRow("one half, gradient, floating") << saved("OneHalfScreenDisplayMode", "1", "1") << "optOneHalf"
                                                       << true << true << true << true << true << "1";
        QTest::newRow("one half, gradient, standing") << saved("OneHalfScreenDisplayMode", "1", "0") << "optOneHalf"
                                                       << true << false << true << true << false << "1";
        // Gradient off hides trails even though the movie floats.
        QTest::newRow("one fourth, no gradient") << saved("OneFourthScreenDisplayMode", "0", "1") << "optOneFourth"
                                                  << true << true << false << true << false << "0";
        QTest::newRow("one sixteenth, gradient") << saved("OneSixteenthScreenDisplayMode", "1", "1")
                                                  << "optOneSixteenth" << true << true << true << true << true << "1";
        QTest::newRow("default, gradient, floating") << saved("SmallMovingFramesMode", "1", "1")
                                                      << "optSmallMovingFrames" << true << true << true << true << true << "1";
        // OK stores this after floating is unchecked with the gradient on; the
        // load changes neither box, so the gradient stays on.
        QTest::newRow("default, gradient, standing") << saved("SmallMovingFramesMode", "1", "0")
                                                      << "optSmallMovingFrames" << true << false << true << true << false << "1";
    }

    void loadShowsTheStoredMode()
    {
        // The column is fetched into a local named store, which hides the free function; the call
        // below names it ::store for that reason.
        QFETCH(Settings, store);
        QFETCH(QString, selected);
        QFETCH(bool, floatingShown);
        QFETCH(bool, speedShown);
        QFETCH(bool, gradientOn);
        QFETCH(bool, gradientEnabled);
        QFETCH(bool, trailsShown);
        QFETCH(QString, gradOnAfterLoad);
        ::store(store);
        QVERIFY(open());

        for (QRadioButton *o : form()->findChildren<QRadioButton *>()) {
            // Only radio buttons inside Frame2 form the size group; options in other groups are
            // skipped.
            if (o->parentWidget()->objectName() == u"Frame2")
                QCOMPARE(o->isChecked(), o->objectName() == selected);
        }
        // The floating box shows only in the sizes that can float.
        QCOMPARE(box("chkFloatingMovie")->isVisible(), floatingShown);
        // The speed bar and its label show together.
        for (const char *name : {"hscMovingFrameSpeed", "Label2"})
            QCOMPARE(control<QWidget>(name)->isVisible(), speedShown);
        QCOMPARE(box("chkGradOn")->isChecked(), gradientOn);
        QCOMPARE(box("chkGradOn")->isEnabled(), gradientEnabled);
        // The load's captions read "Background is ON" and "background is OFF", which differ in
        // capitals from the ones a click on the box writes; the exact text tells which path set
        // it.
        QCOMPARE(box("chkGradOn")->text(),
                 gradientOn ? QStringLiteral("Gradient Background is ON") : QStringLiteral("Gradient background is OFF"));
        // The interval bar and the three level bars show only with the gradient on.
        for (const char *name : {"HScroll1", "hscRed", "hscGreen", "hscBlue"})
            QCOMPARE(control<QWidget>(name)->isVisible(), gradientOn);
        // The trails box shows only with the gradient on and the movie floating, as the rows bear
        // out.
        QCOMPARE(box("chkTrails")->isVisible(), trailsShown);
        // Written before anything is saved.
        QCOMPARE(stored(QStringLiteral("GradOn")), gradOnAfterLoad);
    }

    void loadShowsTheInterval_data()
    {
        // The field shows whole seconds when the interval is a multiple of 1000 and raw
        // milliseconds otherwise, at 200 twips for one character and 315 for more: 6000 shows "6"
        // at 200, 10000 shows "10" at 315, 6500 shows "6500" at 315.
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("widthTwips");
        QTest::newRow("between seconds") << "6500" << "6500" << 315;
        QTest::newRow("one digit") << "6000" << "6" << 200;
        QTest::newRow("two digits") << "10000" << "10" << 315;
        QTest::newRow("design value") << "1000" << "1" << 200;
        QTest::newRow("highest") << "30000" << "30" << 315;
    }

    void loadShowsTheInterval()
    {
        QFETCH(QString, interval);
        QFETCH(QString, shown);
        QFETCH(int, widthTwips);
        // Gradient on at one half, so the field and bar are visible.
        store({{QStringLiteral("FireGradInterval"), interval}, {QStringLiteral("GradOn"), QStringLiteral("1")},
               {QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False")},
               {QStringLiteral("OneHalfScreenDisplayMode"), QStringLiteral("True")}});
        QVERIFY(open());
        auto *text = control<QLineEdit>("txtFireGradient");
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), shown);
        // Widths are compared in pixels, converted from the twips in the data.
        QCOMPARE(text->width(), rt::twipsToPixelsX(widthTwips));
        // The bar holds milliseconds whatever the field shows.
        QCOMPARE(bar("HScroll1")->value(), interval.toInt());
    }

    void loadStopsOnAValueTheDialogCannotShow_data()
    {
        // Each row stores one value the dialog cannot assign to its control: text where a number
        // is wanted, 2000 past the speed bar, 500 below the interval bar, 70000 past a 16-bit
        // integer, 5 on a check box that takes 0 or 1, and a word where a Boolean is wanted.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("error");
        QTest::newRow("speed not a number") << "MovingMovieSpeed" << "fast" << int(rt::ErrTypeMismatch);
        QTest::newRow("speed beyond the bar") << "MovingMovieSpeed" << "2000" << int(rt::ErrInvalidPropertyValue);
        QTest::newRow("interval below the bar") << "FireGradInterval" << "500" << int(rt::ErrInvalidPropertyValue);
        QTest::newRow("level beyond 16 bits") << "Red_Level" << "70000" << int(rt::ErrOverflow);
        QTest::newRow("check box neither 0 nor 1") << "MovieWillFloat" << "5" << int(rt::ErrInvalidPropertyValue);
        QTest::newRow("mode not a Boolean") << "OneHalfScreenDisplayMode" << "maybe" << int(rt::ErrTypeMismatch);
    }

    void loadStopsOnAValueTheDialogCannotShow()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, error);
        store({{key, value}});
        // Called directly instead of through open(), since the dialog is never exposed in this
        // case.
        showConfigureDialog();
        // The load error ends the run instead of showing the dialog; cleanup takes back the
        // pending quit.
        QVERIFY(rt::ending());
        // Exactly one critical box, naming the error's text, the key and the bad value.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].style, int(rt::MsgBoxCritical));
        QVERIFY2(m_boxes[0].text.contains(rt::errorText(error)), qPrintable(m_boxes[0].text));
        QVERIFY2(m_boxes[0].text.contains(key) && m_boxes[0].text.contains(value), qPrintable(m_boxes[0].text));
        // Not shown, even for a moment.
        QVERIFY(!frmConfigure::get()->isVisible());
    }

    // The gradient box as clicked, in each window size and floating state.
    void gradientBoxCascade_data()
    {
        // Each row picks a size and a floating state, then says whether a click on the gradient
        // box leaves it on and whether trails then show.
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("staysOn");
        QTest::addColumn<bool>("trailsShown");
        // Only the default size standing still refuses the gradient; trails show only when the
        // gradient stays on and the movie floats.
        QTest::newRow("default, standing") << "optSmallMovingFrames" << false << false << false;
        QTest::newRow("default, floating") << "optSmallMovingFrames" << true << true << true;
        QTest::newRow("one half, floating") << "optOneHalf" << true << true << true;
        QTest::newRow("one half, standing") << "optOneHalf" << false << true << false;
        QTest::newRow("one sixteenth, standing") << "optOneSixteenth" << false << true << false;
    }

    void gradientBoxCascade()
    {
        QFETCH(QString, size);
        QFETCH(bool, floating);
        QFETCH(bool, staysOn);
        QFETCH(bool, trailsShown);
        QVERIFY(open());
        // The size is chosen first and floating after it, so the gradient click sees both states.
        QRadioButton *sizeOption = option(size.toLatin1().constData());
        // Clicked only when not already selected, since the default size starts selected.
        if (!sizeOption->isChecked())
            click(sizeOption);
        setFloating(floating);
        // Taken after the size click, which may itself store GradOn.
        const QString gradOnBefore = stored(QStringLiteral("GradOn"));

        // With nothing stored the box starts unchecked, so this click tries to turn the gradient
        // on.
        click(box("chkGradOn"));
        QCOMPARE(box("chkGradOn")->isChecked(), staysOn);
        QCOMPARE(box("chkGradOn")->text(),
                 staysOn ? QStringLiteral("Gradient Background Is ON") : QStringLiteral("Gradient Background Is OFF"));
        // All interval and colour controls, labels and fields together show or hide with the box.
        for (const char *name : {"HScroll1", "hscRed", "hscGreen", "hscBlue", "Label13", "Label1", "Label6", "Label8",
                                 "Label9", "txtFireGradient", "txtRed", "txtGreen", "txtBlue"})
            QCOMPARE(control<QWidget>(name)->isVisible(), staysOn);
        // The bars are also enabled only while the gradient is on.
        for (const char *name : {"HScroll1", "hscRed", "hscGreen", "hscBlue"})
            QCOMPARE(control<QWidget>(name)->isEnabled(), staysOn);
        // The text boxes only display.
        for (const char *name : {"txtFireGradient", "txtRed", "txtGreen", "txtBlue"})
            QVERIFY(!control<QWidget>(name)->isEnabled());
        QCOMPARE(box("chkTrails")->isVisible(), trailsShown);
        // The box stores nothing itself; OK does.
        QCOMPARE(stored(QStringLiteral("GradOn")), gradOnBefore);

        // A second click turns the gradient off again and hides the interval bar and the trails
        // box.
        if (staysOn) {
            click(box("chkGradOn"));
            QCOMPARE(box("chkGradOn")->text(), QStringLiteral("Gradient Background Is OFF"));
            QVERIFY(!bar("HScroll1")->isVisible());
            QVERIFY(!box("chkTrails")->isVisible());
        }
    }

    // Each "Video Size" option as clicked: what it shows and what it stores at once.
    void sizeOptionsStoreGradOnAtOnce_data()
    {
        // FULL SCREEN stores GradOn 0 even with the box checked; each window size stores the box's
        // state at the moment of the click, without waiting for OK.
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("gradientOnBefore");
        QTest::addColumn<bool>("floatingShown");
        QTest::addColumn<QString>("gradOn");
        QTest::newRow("FULL SCREEN after gradient on") << "optAbsoluteFullScreenVideo" << true << false << "0";
        QTest::newRow("one half, gradient on") << "optOneHalf" << true << true << "1";
        QTest::newRow("one half, gradient off") << "optOneHalf" << false << true << "0";
        QTest::newRow("one fourth, gradient on") << "optOneFourth" << true << true << "1";
        QTest::newRow("one sixteenth, gradient on") << "optOneSixteenth" << true << true << "1";
    }

    void sizeOptionsStoreGradOnAtOnce()
    {
        QFETCH(QString, size);
        QFETCH(bool, gradientOnBefore);
        QFETCH(bool, floatingShown);
        QFETCH(QString, gradOn);
        QVERIFY(open());
        // Nothing is stored, so the default size is selected and the box starts off; one click
        // turns it on.
        if (gradientOnBefore)
            click(box("chkGradOn"));
        QCOMPARE(box("chkGradOn")->isChecked(), gradientOnBefore);
        // The box click stored nothing; GradOn is still the 0 the load wrote.
        QCOMPARE(stored(QStringLiteral("GradOn")), QStringLiteral("0"));

        // The size click itself writes GradOn.
        click(option(size.toLatin1().constData()));
        QCOMPARE(stored(QStringLiteral("GradOn")), gradOn);
        for (const char *name : {"chkFloatingMovie", "hscMovingFrameSpeed", "Label2"})
            QCOMPARE(control<QWidget>(name)->isVisible(), floatingShown);
        // The gradient box is usable only in the sizes that can float.
        QCOMPARE(box("chkGradOn")->isEnabled(), floatingShown);
        // FULL SCREEN unchecks the gradient and hides trails as well.
        if (!floatingShown) {
            QVERIFY(!box("chkGradOn")->isChecked());
            QVERIFY(!box("chkTrails")->isVisible());
            // Back to a window size: the gradient box is usable again, still off.
            click(option("optOneHalf"));
            QVERIFY(box("chkGradOn")->isEnabled());
            QVERIFY(!box("chkGradOn")->isChecked());
            QCOMPARE(stored(QStringLiteral("GradOn")), QStringLiteral("0"));
        }
    }

    void floatingBoxAndSpeedBar_data()
    {
        QTest::addColumn<bool>("gradient");
        QTest::newRow("gradient on") << true;
        QTest::newRow("gradient off") << false;
    }

    void floatingBoxAndSpeedBar()
    {
        QFETCH(bool, gradient);
        QVERIFY(open());
        // One fourth first, then the gradient, then floating off, so the checks below start from a
        // known state.
        click(option("optOneFourth"));
        if (gradient)
            click(box("chkGradOn"));
        setFloating(false);
        // The floating box's caption changes with its state.
        QCOMPARE(box("chkFloatingMovie")->text(), QStringLiteral("Stationary video. Restart at random position."));

        // One Fourth with floating off: no speed bar, label or trails box.
        click(option("optOneHalf"));
        // Away to one half and back, so one fourth's click runs again now that floating is off.
        click(option("optOneFourth"));
        QVERIFY(!bar("hscMovingFrameSpeed")->isVisible());
        QVERIFY(!control<QLabel>("Label2")->isVisible());
        QVERIFY(!box("chkTrails")->isVisible());

        setFloating(true);
        QCOMPARE(box("chkFloatingMovie")->text(), QStringLiteral("Movie will float while playing."));
        // Floating on brings the speed bar and its label back, enabled.
        QVERIFY(bar("hscMovingFrameSpeed")->isVisible() && bar("hscMovingFrameSpeed")->isEnabled());
        QVERIFY(control<QLabel>("Label2")->isVisible() && control<QLabel>("Label2")->isEnabled());
        // Trails follow the gradient once the movie floats.
        QCOMPARE(box("chkTrails")->isVisible(), gradient);

        // Unchecking floating leaves the trails box as it was.
        setFloating(false);
        // The trails box is left as floating on made it.
        QCOMPARE(box("chkTrails")->isVisible(), gradient);
        QVERIFY(!bar("hscMovingFrameSpeed")->isVisible());
        QVERIFY(!control<QLabel>("Label2")->isVisible());

        // The speed bar: small step 10, large step 50; stored by OK only.
        setFloating(true);
        // Speed starts at the default 50.
        QScrollBar *speed = bar("hscMovingFrameSpeed");
        // Two arrow clicks add 2 * 10, giving 70; one page click adds 50, giving 120.
        clickScroll(speed, QStyle::SC_ScrollBarAddLine, 2);
        QCOMPARE(speed->value(), 70);
        clickScroll(speed, QStyle::SC_ScrollBarAddPage);
        QCOMPARE(speed->value(), 120);
        // Nothing written yet: the bar stores only through OK.
        QCOMPARE(stored(QStringLiteral("MovingMovieSpeed")), Missing);
        if (gradient) {
            // Trails are turned off only where the box is visible, i.e. with the gradient on.
            click(box("chkTrails"));
            QCOMPARE(box("chkTrails")->text(), QStringLiteral("Picture trails are OFF"));
        }
        // Command1 is the OK button; it writes speed, floating and trails.
        clickButton("Command1");
        QCOMPARE(stored(QStringLiteral("MovingMovieSpeed")), QStringLiteral("120"));
        QCOMPARE(stored(QStringLiteral("MovieWillFloat")), QStringLiteral("1"));
        // Trails stored 0 where the box was clicked off, otherwise the default 1.
        QCOMPARE(stored(QStringLiteral("PictureTrails")), gradient ? QStringLiteral("0") : QStringLiteral("1"));
    }

    void intervalBarShowsSecondsOrMilliseconds()
    {
        QVERIFY(open());
        // One half and gradient on make the interval bar visible and enabled.
        click(option("optOneHalf"));
        click(box("chkGradOn"));
        QScrollBar *interval = bar("HScroll1");
        auto *text = control<QLineEdit>("txtFireGradient");
        QCOMPARE(interval->value(), 6000);

        // Three steps of 1000 from 6000 give 9000, shown as "9" at the narrow width; one more
        // gives 10000, shown as "10" and widened to 315 twips.
        clickScroll(interval, QStyle::SC_ScrollBarAddLine, 3);
        QCOMPARE(text->text(), QStringLiteral("9"));
        QCOMPARE(text->width(), rt::twipsToPixelsX(200));
        clickScroll(interval, QStyle::SC_ScrollBarAddLine);
        QCOMPARE(text->text(), QStringLiteral("10"));
        QCOMPARE(text->width(), rt::twipsToPixelsX(315));

        // The thumb dragged to a value between two steps: milliseconds,
        // shown when the thumb is let go.
        const QPoint thumb = scrollPart(interval, QStyle::SC_ScrollBarSlider);
        // The thumb is pressed and moved 7 pixels, a distance that leaves the value off a whole
        // second.
        QTest::mousePress(interval, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(interval, thumb + QPoint(7, 0));
        // During the drag the field keeps its last text.
        QCOMPARE(text->text(), QStringLiteral("10"));
        QTest::mouseRelease(interval, Qt::LeftButton, {}, thumb + QPoint(7, 0));
        // On release the value is not a multiple of 1000, so the field shows raw milliseconds and
        // keeps the wide width.
        QVERIFY(interval->value() % 1000 != 0);
        QCOMPARE(text->text(), QString::number(interval->value()));
        QCOMPARE(text->width(), rt::twipsToPixelsX(315));

        clickButton("Command1");
        // OK stores the exact milliseconds, not the rounded seconds.
        QCOMPARE(stored(QStringLiteral("FireGradInterval")), QString::number(interval->value()));
    }

    void colourLevelsWriteTheirBoxes_data()
    {
        // Each row names a level bar, its text field and its settings key.
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("red") << "hscRed" << "txtRed" << "Red_Level";
        QTest::newRow("green") << "hscGreen" << "txtGreen" << "Green_Level";
        QTest::newRow("blue") << "hscBlue" << "txtBlue" << "Blue_Level";
    }

    void colourLevelsWriteTheirBoxes()
    {
        QFETCH(QString, level);
        QFETCH(QString, text);
        QFETCH(QString, key);
        // Level 100 stored, with the gradient on at one half so the bars show.
        store({{QStringLiteral("GradOn"), QStringLiteral("1")}, {key, QStringLiteral("100")},
               {QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False")},
               {QStringLiteral("OneHalfScreenDisplayMode"), QStringLiteral("True")}});
        QVERIFY(open());
        QScrollBar *levelBar = bar(level.toLatin1().constData());
        auto *levelText = control<QLineEdit>(text.toLatin1().constData());
        QCOMPARE(levelBar->value(), 100);
        QCOMPARE(levelText->text(), QStringLiteral("100"));

        // One arrow click down gives 100 - 1 = 99; two page clicks up add 10 each, giving 119.
        clickScroll(levelBar, QStyle::SC_ScrollBarSubLine);
        QCOMPARE(levelText->text(), QStringLiteral("99"));
        clickScroll(levelBar, QStyle::SC_ScrollBarAddPage, 2);
        QCOMPARE(levelText->text(), QStringLiteral("119"));
        // Bar moves store nothing; the key keeps 100 until OK.
        QCOMPARE(stored(key), QStringLiteral("100"));
        clickButton("Command1");
        QCOMPARE(stored(key), QStringLiteral("119"));
    }

    // The text box keeps the stored text when the bar does not move.
    void levelStoredAsTheBarsDesignValueKeepsItsText()
    {
        // Only the green level is stored, as "00".
        store({{QStringLiteral("Green_Level"), QStringLiteral("00")}});
        QVERIFY(open());
        // "00" reads as 0; the bar is not moved, so the field keeps the stored text rather than
        // being rewritten from the bar.
        QCOMPARE(bar("hscGreen")->value(), 0);
        QCOMPARE(control<QLineEdit>("txtGreen")->text(), QStringLiteral("00"));
        // An unstored level shows its default of 255.
        QCOMPARE(control<QLineEdit>("txtRed")->text(), QStringLiteral("255"));
    }

    void colourChooserStoresAtOnce()
    {
        // A stored colour of 255, which the final check shows the chooser does not start from.
        store({{QStringLiteral("BackDropColor"), QStringLiteral("255")}});
        QVERIFY(open());
        QList<QColor> startedFrom;
        // Arms the modal watch before the menu click, since that click blocks in the chooser's
        // loop; the watch checks the dialog owns the chooser, records the colour it opened with,
        // then finishes it.
        const auto chooseThen = [&](std::function<void(QColorDialog *)> finish) {
            onNextModal([&startedFrom, finish](QWidget *modal) {
                auto *chooser = qobject_cast<QColorDialog *>(modal);
                QVERIFY(chooser);
                QCOMPARE(chooser->parentWidget(), frmConfigure::get());
                startedFrom << chooser->currentColor();
                finish(chooser);
            });
        };
        // Presses Ok or Cancel in the chooser's button box by mouse.
        const auto clickOk = [](QColorDialog *chooser, QDialogButtonBox::StandardButton which) {
            auto *buttons = chooser->findChild<QDialogButtonBox *>();
            QTest::mouseClick(buttons->button(which), Qt::LeftButton);
        };

        chooseThen([&](QColorDialog *chooser) {
            chooser->setCurrentColor(QColor(10, 20, 30));
            clickOk(chooser, QDialogButtonBox::Ok);
        });
        clickMenuBar(QStringLiteral("&Color"));
        // Stored as red + 256 * green + 65536 * blue: 10 + 5120 + 1966080 = 1971210.
        QCOMPARE(stored(QStringLiteral("BackDropColor")), QString::number(10 + 256 * 20 + 65536 * 30));

        // Cancelled after picking another: the colour chosen before is stored again.
        store({{QStringLiteral("BackDropColor"), QStringLiteral("1")}});
        // The stored value is set to 1 first, so the next check proves the cancel wrote the
        // earlier colour back.
        chooseThen([&](QColorDialog *chooser) {
            chooser->setCurrentColor(QColor(200, 0, 0));
            clickOk(chooser, QDialogButtonBox::Cancel);
        });
        clickMenuBar(QStringLiteral("&Color"));
        // Cancel after picking red stores the previously chosen colour, 1971210, again.
        QCOMPARE(stored(QStringLiteral("BackDropColor")), QString::number(10 + 256 * 20 + 65536 * 30));

        // The first use starts black, not from the stored colour; later ones
        // from the last colour chosen.
        QCOMPARE(startedFrom, (QList<QColor>{QColor(Qt::black), QColor(10, 20, 30)}));
    }

    void okStoresTheDisplayModeThatSlashSShows_data()
    {
        // Each size option, the mode key OK must set to True, and the screen start-up then picks
        // for "/S".
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("modeKey");
        QTest::addColumn<videoscr::Screen>("screen");
        QTest::newRow("FULL SCREEN") << "optAbsoluteFullScreenVideo" << "AbsoluteFullScreenDisplayMode"
                                     << videoscr::Screen::AbsoluteFullScreen;
        QTest::newRow("one half") << "optOneHalf" << "OneHalfScreenDisplayMode" << videoscr::Screen::FloatingOneHalf;
        QTest::newRow("one fourth") << "optOneFourth" << "OneFourthScreenDisplayMode" << videoscr::Screen::FloatingOneFourth;
        QTest::newRow("default") << "optSmallMovingFrames" << "SmallMovingFramesMode" << videoscr::Screen::FloatingMovie;
        QTest::newRow("one sixteenth") << "optOneSixteenth" << "OneSixteenthScreenDisplayMode"
                                       << videoscr::Screen::FloatingOneSixteenth;
    }

    void okStoresTheDisplayModeThatSlashSShows()
    {
        QFETCH(QString, size);
        QFETCH(QString, modeKey);
        QFETCH(videoscr::Screen, screen);
        // A mode stored earlier is replaced.
        store({{QStringLiteral("OneFourthScreenDisplayMode"), QStringLiteral("True")},
               {QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False")}});
        // One fourth was stored, so every row's OK must replace it.
        QVERIFY(open());
        // A launcher loaded meanwhile goes too.
        frmAbout640x480::get();
        // The default size needs no click if it is already selected.
        if (!option(size.toLatin1().constData())->isChecked())
            click(option(size.toLatin1().constData()));
        // OK unloads the dialog, any playlist editor and the launcher.
        clickButton("Command1");

        QVERIFY(!frmConfigure::isLoaded());
        QVERIFY(!frmFileLister::isLoaded());
        QVERIFY(!frmAbout640x480::isLoaded());
        // All six mode keys are written, exactly one of them True.
        for (const char *key : {"FullScreenDisplayMode", "AbsoluteFullScreenDisplayMode", "OneHalfScreenDisplayMode",
                                "OneFourthScreenDisplayMode", "OneSixteenthScreenDisplayMode", "SmallMovingFramesMode"})
            QCOMPARE(stored(QLatin1String(key)), QLatin1String(key) == modeKey ? QStringLiteral("True") : QStringLiteral("False"));
        // Start-up reads those keys and opens the matching screen.
        QCOMPARE(screenForS(), screen);
        QVERIFY(m_boxes.isEmpty());
    }

    void okStoresEveryValueInItsOrder()
    {
        // MouseSensitivity is stored before the load, so it sits ahead of GradOn in the file and
        // keeps its 9 after OK.
        store({{QStringLiteral("MouseSensitivity"), QStringLiteral("9")}});
        QVERIFY(open());
        click(option("optOneHalf"));
        click(box("chkGradOn"));
        click(option("optDisplayPropertiesMovieON"));
        clickScroll(bar("hscBlue"), QStyle::SC_ScrollBarSubLine);
        // The File menu's save entry stores and closes like OK.
        clickFileMenuEntry(QStringLiteral("Exit And &Save Changes"));
        QVERIFY(!frmConfigure::isLoaded());

        // GradOn came first, from the load; the rest in the order OK writes them.
        QCOMPARE(keysInFileOrder(),
                 (QStringList{"PathToLastDirectoryFrmFileLister", "MouseSensitivity", "GradOn", "ScrollTheTitleBar",
                              "DisplayPropertiesMovieON", "DisplayPropertiesMovieOFF", "Red_Level", "Green_Level",
                              "Blue_Level", "FireGradInterval", "FullScreenDisplayMode", "AbsoluteFullScreenDisplayMode",
                              "OneHalfScreenDisplayMode", "OneFourthScreenDisplayMode", "OneSixteenthScreenDisplayMode",
                              "SmallMovingFramesMode", "MovieWillFloat", "MovingMovieSpeed", "PictureTrails",
                              "PlaySingleFile", "PlayMultipleFiles"}));
        // Blue 254 is 255 less one arrow click; the rest are the clicked states or the fresh-load
        // defaults.
        const Settings expected{{"ScrollTheTitleBar", "1"},
                                {"DisplayPropertiesMovieON", "True"},
                                {"DisplayPropertiesMovieOFF", "False"},
                                {"GradOn", "1"},
                                {"Red_Level", "255"},
                                {"Green_Level", "255"},
                                {"Blue_Level", "254"},
                                {"FireGradInterval", "6000"},
                                {"MovieWillFloat", "1"},
                                {"MovingMovieSpeed", "50"},
                                {"PictureTrails", "1"},
                                {"PlaySingleFile", "True"},
                                {"PlayMultipleFiles", "False"},
                                {"MouseSensitivity", "9"}};
        // Each expected value is read back key by key.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(stored(it.key()), it.value());
    }

    void okWithAnEmptyPlaylistRefuses()
    {
        QVERIFY(open());
        // Playlist mode disables the single-video chooser and enables the playlist button.
        click(option("optMultipleFiles"));
        QVERIFY(!control<QPushButton>("cmdChooseVideo")->isEnabled());
        QVERIFY(control<QPushButton>("cmdChooseMultiples")->isEnabled());
        // Return on the dialog presses OK, as the refusal box below shows.
        QTest::keyClick(form(), Qt::Key_Return);

        // Refused with one information box naming the empty playlist.
        expectBoxes({QStringLiteral(
            "It appears that no files were selected from the Playlist Configuration screen.  Video files will need to "
            "be selected from the Playlist Configurator, in order to keep this message from appearing.  You must "
            "create a file list in order to use this feature of the program, or change back to the single video repeat "
            "play mode.")});
        // The dialog stays open and switches back to a single file.
        QVERIFY(frmConfigure::isLoaded());
        QVERIFY(form()->isVisible());
        QVERIFY(option("optSingleFile")->isChecked());
        QVERIFY(control<QPushButton>("cmdChooseVideo")->isEnabled());
        QVERIFY(!control<QPushButton>("cmdChooseMultiples")->isEnabled());
        // The refused OK has already stored playlist mode; only a later OK replaces it.
        QCOMPARE(stored(QStringLiteral("PlaySingleFile")), QStringLiteral("False"));
        QCOMPARE(stored(QStringLiteral("PlayMultipleFiles")), QStringLiteral("True"));

        // A second OK, with single file now selected, closes and stores single-file mode.
        clickButton("Command1");
        QVERIFY(!frmConfigure::isLoaded());
        QVERIFY(!frmFileLister::isLoaded());
        QCOMPARE(stored(QStringLiteral("PlaySingleFile")), QStringLiteral("True"));
        QCOMPARE(stored(QStringLiteral("PlayMultipleFiles")), QStringLiteral("False"));
        // Still the one box from the first OK.
        QCOMPARE(m_boxes.size(), 1);
    }

    void okWithAPlaylistCloses()
    {
        // A playlist file naming one video is written in the sandbox's data folder before the
        // load, so OK accepts playlist mode.
        const QString playlist = m_sandbox->dataHome() + QStringLiteral("/quorlix/quorlix10150.ini");
        QVERIFY(QDir().mkpath(QFileInfo(playlist).path()));
        QFile file(playlist);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1000\r\n 1 \r\n/videos/a.mpg\r\n");
        file.close();
        // Playlist mode stored, so the load selects it.
        store({{QStringLiteral("PlaySingleFile"), QStringLiteral("False")},
               {QStringLiteral("PlayMultipleFiles"), QStringLiteral("True")}});
        QVERIFY(open());
        QVERIFY(option("optMultipleFiles")->isChecked());
        clickButton("Command1");
        // Accepted without any box.
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!frmConfigure::isLoaded());
        QVERIFY(!frmFileLister::isLoaded());
        QCOMPARE(stored(QStringLiteral("PlayMultipleFiles")), QStringLiteral("True"));
    }

    void cancelKeepsOnlyWhatWasStoredAtOnce_data()
    {
        // The three ways out without saving: the Cancel button, Escape, and the File menu entry.
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("File menu") << "menu";
    }

    void cancelKeepsOnlyWhatWasStoredAtOnce()
    {
        QFETCH(QString, how);
        // Gradient on at one half, colour 0.
        store({{QStringLiteral("GradOn"), QStringLiteral("1")},
               {QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False")},
               {QStringLiteral("OneHalfScreenDisplayMode"), QStringLiteral("True")},
               {QStringLiteral("BackDropColor"), QStringLiteral("0")}});
        QVERIFY(open());
        // Snapshot after the load, so the load's own writes do not count as changes.
        const Settings before = storedKeys();
        // Changes Cancel must not keep: playlist mode, a red page click, floating off and full
        // screen.
        click(option("optMultipleFiles"));
        clickScroll(bar("hscRed"), QStyle::SC_ScrollBarSubPage);
        setFloating(false);
        click(option("optAbsoluteFullScreenVideo"));
        // The chooser is accepted with pure blue, which is stored at once.
        onNextModal([](QWidget *modal) {
            auto *chooser = qobject_cast<QColorDialog *>(modal);
            QVERIFY(chooser);
            chooser->setCurrentColor(QColor(0, 0, 255));
            chooser->accept();
        });
        clickMenuBar(QStringLiteral("&Color"));

        // Command3 is the Cancel button.
        if (how == u"cancel")
            clickButton("Command3");
        else if (how == u"escape")
            QTest::keyClick(form(), Qt::Key_Escape);
        else
            clickFileMenuEntry(QStringLiteral("Exit &Without Saving Changes"));

        QVERIFY(!frmConfigure::isLoaded());
        QVERIFY(!frmFileLister::isLoaded());
        // The launcher comes back, loaded afresh.
        QVERIFY(frmAbout640x480::isLoaded());
        // The launcher must also be shown, not only loaded.
        QVERIFY(QTest::qWaitForWindowExposed(frmAbout640x480::get()));
        // Only immediate writes survive: the chosen colour and the GradOn 0 that the full-screen
        // click stored; changedKeys lists them in key order.
        QCOMPARE(changedKeys(before, storedKeys()), (QStringList{"BackDropColor", "GradOn"}));
        QCOMPARE(stored(QStringLiteral("GradOn")), QStringLiteral("0"));
        // (0, 0, 255) is stored as 65536 * 255 = 16711680.
        QCOMPARE(stored(QStringLiteral("BackDropColor")), QString::number(65536 * 255));
        // The mode keys are untouched, so "/S" still opens the stored one-half window.
        QCOMPARE(screenForS(), videoscr::Screen::FloatingOneHalf);
    }

    // The close box stores nothing and does not bring the launcher back; an
    // editor loaded by a refused OK goes with the dialog, so nothing is left.
    void closeBoxEndsTheConfiguration()
    {
        QVERIFY(open());
        click(option("optMultipleFiles"));
        // OK with an empty playlist is refused and leaves the playlist editor loaded.
        clickButton("Command1");
        QVERIFY(frmFileLister::isLoaded());
        const Settings before = storedKeys();
        // The snapshot is taken after the refused OK, so only what the close box does counts.
        configtest::clickCloseBox(form());
        // Unloads queued by the close run here before the checks.
        flushDeletes();
        QVERIFY(!frmConfigure::isLoaded());
        QVERIFY(!frmFileLister::isLoaded());
        // No form of any kind remains loaded.
        QCOMPARE(forms::loadedCount(), 0);
        QVERIFY(!frmAbout640x480::isLoaded());
        // The close box writes no key.
        QCOMPARE(changedKeys(before, storedKeys()), QStringList());
    }

    void chooseVideoActsOnAnyButtonsRelease()
    {
        QVERIFY(open());
        // Each time the chooser comes up: noted, with its owner, and cancelled.
        QObject watch;
        // The watch timer is a child of a local object, so both go when the test returns.
        QTimer chooserWatch(&watch);
        // The next chooser may take the place in memory of the one before.
        QPointer<QWidget> seen;
        // Runs inside whichever modal loop is current, so it can cancel the chooser from within
        // its own exec.
        QObject::connect(&chooserWatch, &QTimer::timeout, &watch, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // Only a visible chooser that has not been handled yet is acted on.
            if (!modal || modal == seen || !modal->isVisible() || modal->objectName() != u"frmChooseOrSearch")
                return;
            // The guarded pointer clears itself once a chooser is deleted, so a new chooser at the
            // same address is not mistaken for the old one.
            seen = modal;
            // Logged as "chooser" only when the dialog owns it; opened() counts only that exact
            // text.
            m_log << (modal->parentWidget() == form() ? QStringLiteral("chooser") : QStringLiteral("chooser, not owned"));
            QTest::mouseClick(testkit::control<QPushButton>(modal, QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        // Polls every 20 ms, like onNextModal.
        chooserWatch.start(20);
        const auto opened = [this] { return int(m_log.count(QStringLiteral("chooser"))); };

        auto *choose = control<QPushButton>("cmdChooseVideo");
        // The left button opens the chooser.
        QTest::mouseClick(choose, Qt::LeftButton);
        QCOMPARE(m_log, QStringList{"chooser"});

        m_log.clear();
        // The right button shows the help box first and then opens the chooser as well.
        QTest::mouseClick(choose, Qt::RightButton);
        QCOMPARE(m_log, (QStringList{
                            "box:The movie that the screensaver plays can be chosen using this button.", "chooser"}));
        // The middle button opens the chooser too.
        QTest::mouseClick(choose, Qt::MiddleButton);
        QCOMPARE(opened(), 2);
        // Only the right click gave a help box.
        expectBoxes({QStringLiteral("The movie that the screensaver plays can be chosen using this button.")});
        // Every cancelled chooser is gone from the dialog's children.
        QVERIFY(form()->findChildren<QDialog *>(QStringLiteral("frmChooseOrSearch")).isEmpty());

        // The keyboard does not press it, and Enter on it is not OK.
        choose->setFocus();
        // Space and Return on the focused button open nothing.
        QTest::keyClick(choose, Qt::Key_Space);
        QTest::keyClick(choose, Qt::Key_Return);
        // 100 ms is long enough for the 20 ms watch to catch a chooser if one had opened.
        QTest::qWait(100);
        QCOMPARE(opened(), 2);
        QVERIFY(frmConfigure::isLoaded());
        // PlaySingleFile is still absent, so Return did not act as OK.
        QCOMPARE(stored(QStringLiteral("PlaySingleFile")), Missing);

        // Disabled in playlist mode: no button opens it, nor its help.
        click(option("optMultipleFiles"));
        // In playlist mode the button is disabled, so neither click reaches it.
        QTest::mouseClick(choose, Qt::LeftButton);
        QTest::mouseClick(choose, Qt::RightButton);
        QTest::qWait(100);
        QCOMPARE(opened(), 2);
        // Still only the one help box from before.
        QCOMPARE(m_boxes.size(), 1);
        // The chooser stores its own choice; cancelled, it stored nothing.
        QCOMPARE(stored(QStringLiteral("VideoFile")), Missing);
    }

    void playlistEditorOpensOwnedAndReturns()
    {
        QVERIFY(open());
        click(option("optMultipleFiles"));
        QString opened;
        QWidget *owner = nullptr;
        // Records the editor's name and owner, then clicks its Command2, after which the checks
        // below expect it to be gone.
        onNextModal([&](QWidget *modal) {
            opened = modal->objectName();
            owner = modal->parentWidget();
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        });
        clickButton("cmdChooseMultiples");
        QCOMPARE(opened, QStringLiteral("frmFileLister"));
        QCOMPARE(owner, form());
        // The closed editor's deletion is flushed before isLoaded is checked.
        flushDeletes();
        QVERIFY(!frmFileLister::isLoaded());
        QVERIFY(form()->isVisible());
        // The dialog stays open in playlist mode.
        QVERIFY(option("optMultipleFiles")->isChecked());
    }

    void soundDialogOpensOwnedAndReturns()
    {
        QVERIFY(open());
        QString opened;
        QWidget *owner = nullptr;
        // Records the sound dialog's name and owner, then clicks its Command2.
        onNextModal([&](QWidget *modal) {
            opened = modal->objectName();
            owner = modal->parentWidget();
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        });
        clickMenuBar(QStringLiteral("&Sound"));
        QCOMPARE(opened, QStringLiteral("frmMixer"));
        QCOMPARE(owner, form());
        // Once closed, no sound dialog is left among the form's children.
        QVERIFY(form()->findChildren<frmMixer *>().isEmpty());
        QVERIFY(form()->isVisible());
    }

    void mouseMenuOpensTheMouseDialog()
    {
        QVERIFY(open());
        QString opened;
        QWidget *owner = nullptr;
        // Records the mouse dialog's name and owner.
        onNextModal([&](QWidget *modal) {
            opened = modal->objectName();
            owner = modal->parentWidget();
            // Leaves through the mouse dialog's own File menu without saving.
            QVERIFY(configtest::clickMenu(modal, QStringLiteral("&File"), QStringLiteral("Exit &Without Saving Changes")));
        });
        clickMenuBar(QStringLiteral("&Mouse"));
        QCOMPARE(opened, QStringLiteral("frmMouseSensitivity"));
        QCOMPARE(owner, form());
        // Once closed, no mouse dialog is left among the form's children.
        QVERIFY(form()->findChildren<frmMouseSensitivity *>().isEmpty());
        QVERIFY(form()->isVisible());
    }

    void rightButtonHelp_data()
    {
        // Each row names a control and the exact help text its right-click must show.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // One text shared by the three level labels.
        const QString levels = QStringLiteral(
            "The scroll bars to the right control the level of color used in the screensaver's gradient background.  A "
            "low setting for all three colors will produce a very small gradient near the top of the screen, that may "
            "not be visible, depending on how low the setting is.  A setting of 255 for Red and 0 for Green and 0 for "
            "Blue will produce a Red Only gradient background that will have different levels visible on the screen as "
            "it changes.  In the same way, a setting of 0 Red, 255 Green, and 0 Blue will produce an all green "
            "gradient of varying levels as it changes and so on.");
        QTest::newRow("FULL SCREEN") << "optAbsoluteFullScreenVideo"
                                     << "Clicking this option will cause the video to play in Full Screen Mode that "
                                        "either covers or nearly covers the whole screen.";
        // Starts with two spaces so that, appended after a sentence ending in a period, it gives
        // the same double space as the other texts.
        const QString floats = QStringLiteral(
            "  This window can be made to float around on the screen while bumping off of the edges.  Using other "
            "controls on this window, the floating speed can be controlled and the movie can even be made to play from "
            "one location and when finished, start over in another location at random.");
        // One half's text is written out whole, with its own wording.
        QTest::newRow("one half") << "optOneHalf"
                                  << "Choosing this option will cause the movie to be played in a window that is "
                                     "one-half of the screen area.  This screen can be made to float around while "
                                     "bumping off of the edges.  Using other controls on this window, the floating "
                                     "speed can be controlled and the movie can even be made to play from one location "
                                     "and when finished, start over in another location at random.";
        QTest::newRow("one fourth") << "optOneFourth"
                                    << "Choosing this option will cause the movie to be played in a window that is "
                                       "one-fourth of the screen area." + floats;
        QTest::newRow("one sixteenth") << "optOneSixteenth"
                                       << "Choosing this option will cause the movie to be played in a window that is "
                                          "one-sixteenth of the screen area." + floats;
        QTest::newRow("default") << "optSmallMovingFrames"
                                 << "Choosing this option will cause the movie to be played in a window that is a "
                                    "little smaller than the one-fourth screen size.  The Original Converted Size is "
                                    "the size of window that the movie was converted to when being changed from another "
                                    "type of media to computer file. This window can be made to float around on the "
                                    "screen while bumping off of the edges.  Using other controls on this window, the "
                                    "floating speed can be controlled and the movie can even be made to play from one "
                                    "location and when finished, start over in another location at random.";
        QTest::newRow("floating box") << "chkFloatingMovie"
                                      << "Clicking in this check box will either show or remove a check mark.  It "
                                         "checked, the movie will float around the screen and bump off of the edges.  If "
                                         "unchecked, the movie will start to play from the top left corner and upon "
                                         "ending will start over at a random location on the screen. If checked, the "
                                         "floating speed of the movie can be controlled using the scroll bar control to "
                                         "the right of the check box.";
        QTest::newRow("trails box") << "chkTrails"
                                    << "If this check box is checked, the movie will leave trails in the gradient "
                                       "background as it floats across the screen.  The backcolor that is chosen will "
                                       "show through the gradient in the trail left by the floating movie.";
        QTest::newRow("speed label") << "Label2"
                                     << "Some computers process code very quickly and can cause the floating movie to "
                                        "float across the screen too fast to enjoy.  Use the scroll bar control to slow "
                                        "the floating speed down if necessary.";
        // Short texts for the gradient box, the interval label and the buttons follow.
        QTest::newRow("gradient box") << "chkGradOn" << "This check box turns the gradient background either on or off.";
        QTest::newRow("interval label") << "Label13"
                                        << "The gradient background can be made to change from every 1 second up to 30 "
                                           "seconds using the scroll bar control below.";
        QTest::newRow("red") << "Label6" << levels;
        QTest::newRow("green") << "Label8" << levels;
        QTest::newRow("blue") << "Label9" << levels;
        QTest::newRow("OK") << "Command1" << "Clicking the OK button saves all changes and closes this window.";
        QTest::newRow("Cancel") << "Command3"
                                << "The Cancel button closes this screen and does not save changes to this screen.";
    }

    void rightButtonHelp()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // Gradient on at one half with floating left at its default, so every listed control, the
        // trails box included, is visible.
        store({{QStringLiteral("GradOn"), QStringLiteral("1")},
               {QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False")},
               {QStringLiteral("OneHalfScreenDisplayMode"), QStringLiteral("True")}});
        QVERIFY(open());
        auto *widget = control<QWidget>(name.toLatin1().constData());
        // A hidden control fails here, before the click.
        QVERIFY(widget->isVisible());
        // Snapshot after the load, so only the help click is compared.
        const Settings before = storedKeys();
        // Clicked 4 pixels from the left edge at mid-height.
        QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(4, widget->height() / 2));
        // Exactly one information box with the row's text.
        expectBoxes({text});
        QVERIFY(frmConfigure::isLoaded());
        // A help click keeps the dialog open and writes no key.
        QCOMPARE(changedKeys(before, storedKeys()), QStringList());
    }

    // Never shown; reachable only from the program itself.
    void restoreDefaultsStoresAtOnce_data()
    {
        QTest::addColumn<QString>("storedMode");
        QTest::addColumn<QString>("gradOn");
        // With the default size already selected, GradOn is stored as 1.
        QTest::newRow("default screen selected") << "SmallMovingFramesMode" << "1";
        // Selecting it raises its Click, which stores the gradient box's value
        // after the defaults: the box is checked only afterwards.
        QTest::newRow("another size selected") << "OneFourthScreenDisplayMode" << "0";
    }

    void restoreDefaultsStoresAtOnce()
    {
        QFETCH(QString, storedMode);
        QFETCH(QString, gradOn);
        // A video path, a stored size and floating on; GradOn is not stored, so the gradient box
        // loads unchecked.
        store({{QStringLiteral("VideoFile"), QStringLiteral("/videos/a.mpg")},
               {QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False")},
               {storedMode, QStringLiteral("True")},
               {QStringLiteral("MovieWillFloat"), QStringLiteral("1")}});
        QVERIFY(open());
        QVERIFY(!box("chkGradOn")->isChecked());
        // QAbstractButton::click() runs the handler without a mouse, since the button is never
        // shown.
        control<QPushButton>("cmdRestoreDefaults")->click();
        // GradOn depends on the row: with another size stored, selecting the default size stores
        // the box's state before the box is checked.
        QCOMPARE(stored(QStringLiteral("GradOn")), gradOn);
        // The defaults are stored at once, green 100 among them, and the video path is
        // overwritten.
        for (const auto &[key, value] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"Red_Level", "255"}, {"Green_Level", "100"}, {"Blue_Level", "255"}, {"FireGradInterval", "6000"},
                 {"VideoFile", ""}})
            QCOMPARE(stored(QLatin1String(key)), QLatin1String(value));
        // The default size ends up selected and the gradient on.
        QVERIFY(option("optSmallMovingFrames")->isChecked());
        QVERIFY(box("chkGradOn")->isChecked());
        // The fields show the defaults as written: "6000" is not turned into seconds, yet the
        // field keeps the narrow 200-twip width.
        QCOMPARE(control<QLineEdit>("txtGreen")->text(), QStringLiteral("100"));
        QCOMPARE(control<QLineEdit>("txtFireGradient")->text(), QStringLiteral("6000"));
        QCOMPARE(control<QLineEdit>("txtFireGradient")->width(), rt::twipsToPixelsX(200));
        // The bars keep their values.
        QCOMPARE(bar("hscGreen")->value(), 255);
        // The interval bar also keeps its value, which happens to equal the default.
        QCOMPARE(bar("HScroll1")->value(), 6000);
    }
};

// Builds a main that creates the QApplication and runs every private slot of the class in order.
QTEST_MAIN(TestFrmConfigure)
#include "tst_frmconfigure.moc"
