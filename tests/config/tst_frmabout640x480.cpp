/*
 * Tests the launcher window through real clicks, keys and menu choices, and watches what it writes
 * to the settings file and which message boxes it raises. init gives each test a new Sandbox, for
 * its own home, program folder and environment, and a new MessageBoxRecorder. cleanup unloads
 * every form before destroying them, so no window or setting carries over. Rows are seeded with
 * store() and read back with storedKeys(), whose order is the file's order, so they show the order
 * of the writes. Other tests cover the two timers, the closing paths, the help boxes, the desktop
 * shortcut, the programs run through PATH, and the repair entry.
 */
#include "config/frmabout640x480.h"
#include "config/frmcredits.h"
#include "config/frmurlaction.h"
#include "config/launcher.h"
#include "configtestsupport.h"
#include "support/messageboxrecorder.h"
#include "platform/core/paths.h"
#include "platform/core/runtimeerror.h"
#include "platform/forms.h"
#include "platform/formtimer.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/controls.h"
#include "support/formcheck.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using configtest::storedKeys;

namespace {

// 34 characters long. With the 88 spaces after it, it makes the 122-character window title.
const QString TitleWords = QStringLiteral("Quorlix Software Video Screensaver");
// The configure button's caption as designed, before any option handler has replaced it. Selecting
// the video option gives a different caption, "Configur&e Video".
const QString DesignCaption = QStringLiteral("Configure Video Scree&n Saver");

// Each entry is split at its first '=', so a value may itself hold '='. The entries are saved in
// list order.
void store(const QStringList &keyValues)
{
    for (const QString &pair : keyValues) {
        const qsizetype equals = pair.indexOf(u'=');
        SaveSetting(settings::Application, settings::Section, pair.left(equals), pair.mid(equals + 1));
    }
}

} // namespace

// The configuration launcher as its user meets it, through real clicks and
// keys, with its own settings and desktop.
class TestFrmAbout640x480 : public QObject
{
    Q_OBJECT

    std::unique_ptr<configtest::Sandbox> m_sandbox;
    // Collects each message box the program raises, with title, text and style, in order. Its
    // default answer decides how questions are answered.
    std::unique_ptr<testkit::MessageBoxRecorder> m_boxes;

    frmAbout640x480 *form() const { return frmAbout640x480::get(); }

    // The default argument captures the calling line, which is passed on so a failed lookup can
    // name the test line.
    template<class T>
    T *control(const char *name, std::source_location where = std::source_location::current()) const
    {
        return testkit::control<T>(form(), QLatin1String(name), where);
    }

    QAction *action(const char *name) const { return control<QAction>(name); }
    FormTimer *timer(const char *name) const { return control<FormTimer>(name); }

    // Returns false if the window is not exposed within QTest's default wait.
    bool openShown()
    {
        showLauncher();
        return QTest::qWaitForWindowExposed(form());
    }

    // Unloads what is left and lets the program's end, if any, come now.
    void settle()
    {
        // Covers every form a test can leave loaded, whether or not it is loaded.
        frmURLACTION::unload();
        frmCredits::unload();
        frmAbout640x480::unload();
        frmFileLister::unload();
        configtest::flushDeletes();
        QTest::qWait(10);
    }

    // The program has ended of itself, with status 0.
    bool programEnded()
    {
        // Pending deletions run first. The program must then report its end within 2000 ms, with
        // status 0.
        configtest::flushDeletes();
        return QTest::qWaitFor([] { return rt::ending(); }, 2000) && rt::endStatus() == 0;
    }

private slots:
    // A new sandbox for each test keeps scripts written by addProgram and a changed PATH from
    // reaching the next test.
    void init()
    {
        m_sandbox = std::make_unique<configtest::Sandbox>();
        QVERIFY(m_sandbox->isValid());
        m_boxes = std::make_unique<testkit::MessageBoxRecorder>();
    }

    void cleanup()
    {
        // The forms unload while the recorder and the sandbox's environment still exist. The
        // sandbox is destroyed last, which restores PATH, HOME and XDG_DESKTOP_DIR.
        settle();
        m_boxes.reset();
        m_sandbox.reset();
    }

    void laidOutAsDesigned()
    {
        QVERIFY(openShown());
        // Load starts both timers (the title's with nothing stored).
        forms::Design loaded = frmAbout640x480::design();
        // The design file holds the timers disabled, so the expected design is changed to match a
        // loaded form before the comparison.
        for (forms::Control &control : loaded.controls) {
            if (control.kind == forms::Kind::Timer)
                control.enabled = true;
        }
        const QStringList differences = formcheck::differences(form(), loaded);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        // The expected position is computed from the form's own size in twips, so the check holds
        // for whatever size the design gives.
        QCOMPARE(form()->pos(), rt::centredTopLeft(rt::pixelsToTwipsX(form()->width()), rt::pixelsToTwipsY(form()->height())));
        // After this many spaces, the 34-character words make a title of 122 characters.
        QCOMPARE(form()->windowTitle(), TitleWords + QString(88, u' '));
        QVERIFY(control<QPushButton>("Command2")->isDefault());
        // The video option lies on the upper part of the configure button, above it.
        auto *option = control<QRadioButton>("optVideo");
        auto *button = control<QPushButton>("Command2");
        QVERIFY(option->isChecked());
        QVERIFY(option->geometry().intersects(button->geometry()));
        // Among siblings, later children are painted above earlier ones, so a higher index means
        // the option is drawn on top of the button.
        const QObjectList stack = option->parent()->children();
        QVERIFY(stack.indexOf(option) > stack.indexOf(button));
        QVERIFY(!control<QLabel>("Image1")->pixmap().isNull());
        QCOMPARE(control<QLabel>("Image1")->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(configtest::cutCaptions(form()), QStringList());
    }

    void hiddenMenuEntriesArePresentAndHidden_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("standard copy utility")
            << "mnuAdvancedCopyUtility" << "Use the Standard Video &Copy Utility (copies one at a time.)";
        QTest::newRow("step by step copy utility")
            << "mnuCopyUtility" << "Use the Step by step Video Copy &Utility (copies one at a time.)";
        QTest::newRow("repair") << "mnuRepairVideoPlayer" << "Repair Video Player";
        QTest::newRow("view menu") << "mnuView" << "&View";
    }
    // The loop looks one level deep: at the top-level entries and at each one's direct menu. The
    // entry must either not be there or be invisible.
    void hiddenMenuEntriesArePresentAndHidden()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QVERIFY(openShown());
        QAction *entry = action(name.toLatin1().constData());
        QCOMPARE(entry->text(), caption);
        QVERIFY(!entry->isVisible());
        // Not to be found among what the user sees in any menu.
        auto *bar = form()->findChild<QMenuBar *>();
        for (QAction *top : bar->actions()) {
            QVERIFY(top != entry || !top->isVisible());
            if (top->menu()) {
                for (QAction *inner : top->menu()->actions())
                    QVERIFY(inner != entry || !inner->isVisible());
            }
        }
    }

    void viewMenuStaysDisabledWhenShown()
    {
        QVERIFY(openShown());
        // Shown on purpose here, to check that being visible does not make the entry usable.
        QAction *view = action("mnuView");
        view->setVisible(true);
        QVERIFY(!view->isEnabled());
    }

    // The typewriter: one letter a tick, the two words one tick after the last.
    void typewriterTypesOneLetterPerTick()
    {
        QVERIFY(openShown());
        FormTimer *tmrScroll = timer("tmrScroll");
        auto *label8 = control<QLabel>("Label8");
        auto *label7 = control<QLabel>("Label7");
        auto *label9 = control<QLabel>("Label9");
        // The real timer must not type between the ticks the test gives.
        tmrScroll->blockSignals(true);
        QVERIFY(tmrScroll->isEnabled());
        QCOMPARE(tmrScroll->interval(), 125);
        QCOMPARE(label8->text(), QString());
        const QString name = QStringLiteral("Quorlix Software");
        tmrScroll->blockSignals(false);
        for (int tick = 1; tick <= 16; ++tick) {
            emit tmrScroll->timer();
            tmrScroll->blockSignals(true);
            QCOMPARE(label8->text(), name.left(tick));
            QVERIFY(tmrScroll->isEnabled());
            QVERIFY(label7->isHidden());
            QVERIFY(label9->isHidden());
            tmrScroll->blockSignals(false);
        }
        emit tmrScroll->timer();
        QCOMPARE(label8->text(), name);
        QVERIFY(!tmrScroll->isEnabled());
        QCOMPARE(configtest::cutCaptions(form()), QStringList());
        QVERIFY(label7->isVisible());
        QVERIFY(label9->isVisible());
    }

    // The clock starts before the form opens, so the elapsed time covers at least the 17 ticks of
    // 125 ms, which is 2125 ms. Waiting up to 8000 ms leaves room for a slow load.
    void typewriterRunsOnItsOwnClock()
    {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(openShown());
        auto *label7 = control<QLabel>("Label7");
        QTRY_VERIFY_WITH_TIMEOUT(label7->isVisible(), 8000);
        // Seventeen ticks of 125 ms; a timer never fires early.
        QVERIFY2(clock.elapsed() >= 17 * 125, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Quorlix Software"));
        QVERIFY(control<QLabel>("Label9")->isVisible());
        QVERIFY(!timer("tmrScroll")->isTicking());
    }

    // Each tick moves the title's first character to its end. After 34 ticks, all 34 characters of
    // the words have moved past the 88 spaces, so the spaces lead. After 122 ticks, every
    // character is back where it began. The timer is disabled so that only the emitted ticks move
    // the title.
    void titleRotatesAndIsBackAfter122Steps()
    {
        QVERIFY(openShown());
        FormTimer *scroll = timer("tmrScrollTheTitleBar");
        QVERIFY(scroll->isEnabled());
        QCOMPARE(scroll->interval(), 150);
        scroll->setEnabled(false); // only the test's ticks from here
        const QString title = form()->windowTitle();
        QCOMPARE(title.size(), 122);
        for (int step = 1; step <= 122; ++step) {
            const QString before = form()->windowTitle();
            emit scroll->timer();
            QCOMPARE(form()->windowTitle(), before.mid(1) + before.at(0));
            if (step == 34)
                QCOMPARE(form()->windowTitle(), QString(88, u' ') + TitleWords);
        }
        QCOMPARE(form()->windowTitle(), title);
    }

    // A null value means the key is not written at all, which must behave like a stored true.
    void scrollTheTitleBarSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("False") << "False" << false;
        // Not a Boolean: the title stays as designed, and the launcher opens.
        QTest::newRow("unreadable") << "sideways" << false;
    }
    void scrollTheTitleBarSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, scrolls);
        if (!stored.isNull())
            store({QStringLiteral("ScrollTheTitleBar=") + stored});
        QVERIFY(openShown());
        QCOMPARE(timer("tmrScrollTheTitleBar")->isEnabled(), scrolls);
        // 600 ms is four intervals of 150 ms, enough for a scrolling title to have moved away from
        // the design text.
        QTest::qWait(600);
        QCOMPARE(form()->windowTitle() != frmAbout640x480::titleText(), scrolls);
        // The typewriter runs either way.
        QVERIFY(timer("tmrScroll")->isEnabled());
        QVERIFY(m_boxes->isEmpty());
        QVERIFY(!rt::ending());
    }

    // At load, the stored keys are read in a fixed order. Selecting an option writes all four
    // keys: a key that already exists keeps its place in the file, and a new key goes at the end.
    // For example, "GraphicsPref3=True" alone selects the graphics option, which appends the other
    // three keys as False. Rows where no selection changes, the fresh store, VideoPref False and
    // an unreadable value, leave the file exactly as seeded.
    void modesAtLoad_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("storedAfter");
        const QString configureVideo = DesignCaption;
        QTest::newRow("fresh store: video, no handler, nothing written")
            << QStringList() << "optVideo" << configureVideo << true << QStringList();
        const QStringList graphicsOnly{"VideoPref=False", "GraphicsPref=False", "GraphicsPref2=False", "GraphicsPref3=True"};
        QTest::newRow("GraphicsPref3 True, the others False")
            << graphicsOnly << "optGraphics3" << "No configuration available" << false << graphicsOnly;
        QTest::newRow("GraphicsPref3 True alone")
            << QStringList{"GraphicsPref3=True"} << "optGraphics3" << "No configuration available" << false
            << QStringList{"GraphicsPref3=True", "VideoPref=False", "GraphicsPref=False", "GraphicsPref2=False"};
        QTest::newRow("VideoPref True and GraphicsPref3 True: the later wins")
            << QStringList{"VideoPref=True", "GraphicsPref3=True"} << "optGraphics3" << "No configuration available" << false
            << QStringList{"VideoPref=False", "GraphicsPref3=True", "GraphicsPref=False", "GraphicsPref2=False"};
        QTest::newRow("slide show")
            << QStringList{"GraphicsPref=True"} << "optGraphics" << "Configur&e Slide Show" << true
            << QStringList{"GraphicsPref=True", "VideoPref=False", "GraphicsPref2=False", "GraphicsPref3=False"};
        // The slide show's handler stores GraphicsPref2 False before it is read.
        QTest::newRow("an earlier selection rewrites the later keys")
            << QStringList{"GraphicsPref=True", "GraphicsPref2=True"} << "optGraphics" << "Configur&e Slide Show" << true
            << QStringList{"GraphicsPref=True", "GraphicsPref2=False", "VideoPref=False", "GraphicsPref3=False"};
        // A stored -1 is read as true, yet the handler writes the key back as "True".
        QTest::newRow("floating pictures")
            << QStringList{"GraphicsPref2=-1"} << "optGraphics2" << "Configur&e Floating Pictures" << true
            << QStringList{"GraphicsPref2=True", "VideoPref=False", "GraphicsPref=False", "GraphicsPref3=False"};
        QTest::newRow("video mode stored False: none selected, nothing raised")
            << QStringList{"VideoPref=False"} << "" << configureVideo << true << QStringList{"VideoPref=False"};
        // "0" deselects the video option, which writes nothing. "1" then selects the graphics
        // option, which rewrites VideoPref as False in place and appends the two missing keys.
        QTest::newRow("numbers read as Booleans")
            << QStringList{"VideoPref=0", "GraphicsPref3=1"} << "optGraphics3" << "No configuration available" << false
            << QStringList{"VideoPref=False", "GraphicsPref3=True", "GraphicsPref=False", "GraphicsPref2=False"};
        QTest::newRow("unreadable mode keeps the design state")
            << QStringList{"VideoPref=maybe"} << "optVideo" << configureVideo << true << QStringList{"VideoPref=maybe"};
    }
    void modesAtLoad()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, selected);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(QStringList, storedAfter);
        store(stored);
        QVERIFY(openShown());
        // Exactly the expected option is checked. With an empty "selected", none of the four is.
        for (const char *name : {"optVideo", "optGraphics", "optGraphics2", "optGraphics3"})
            QCOMPARE(control<QRadioButton>(name)->isChecked(), selected == QLatin1String(name));
        auto *configure = control<QPushButton>("Command2");
        QCOMPARE(configure->text(), caption);
        QCOMPARE(configure->isEnabled(), enabled);
        QCOMPARE(storedKeys(), storedAfter);
        QVERIFY(m_boxes->isEmpty());
    }

    // Each option's handler writes the four keys in its own order. Video writes its own key first,
    // and slide show writes GraphicsPref first. The floating-pictures and graphics options write
    // in the fixed order VideoPref, GraphicsPref, GraphicsPref2, GraphicsPref3. Only the graphics
    // option disables the configure button.
    void selectingAModeWritesItsKeysInOrder_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("video") << "optVideo" << "Configur&e Video" << true
                               << QStringList{"VideoPref=True", "GraphicsPref=False", "GraphicsPref2=False", "GraphicsPref3=False"};
        QTest::newRow("slide show") << "optGraphics" << "Configur&e Slide Show" << true
                                    << QStringList{"GraphicsPref=True", "VideoPref=False", "GraphicsPref2=False", "GraphicsPref3=False"};
        QTest::newRow("floating pictures")
            << "optGraphics2" << "Configur&e Floating Pictures" << true
            << QStringList{"VideoPref=False", "GraphicsPref=False", "GraphicsPref2=True", "GraphicsPref3=False"};
        QTest::newRow("graphics") << "optGraphics3" << "No configuration available" << false
                                  << QStringList{"VideoPref=False", "GraphicsPref=False", "GraphicsPref2=False", "GraphicsPref3=True"};
    }
    // On a fresh store each key is added at the end, so the file's order is
    // the order of the writes.
    void selectingAModeWritesItsKeysInOrder()
    {
        QFETCH(QString, option);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(QStringList, keys);
        QVERIFY(openShown());
        // Video is checked at load, so the other options would not register a change without
        // clearing it first.
        auto *video = control<QRadioButton>("optVideo");
        // Deselecting raises nothing.
        forms::setOption(video, false);
        QCOMPARE(storedKeys(), QStringList());
        QCOMPARE(control<QPushButton>("Command2")->text(), DesignCaption);

        auto *chosen = control<QRadioButton>(option.toLatin1().constData());
        if (chosen->isVisible())
            QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(6, chosen->height() / 2));
        else
            forms::setOption(chosen, true); // hidden: only the program selects it
        QVERIFY(chosen->isChecked());
        QCOMPARE(storedKeys(), keys);
        QCOMPARE(control<QPushButton>("Command2")->text(), caption);
        QCOMPARE(control<QPushButton>("Command2")->isEnabled(), enabled);
    }

    // The option is already checked, so the click changes nothing: no handler runs, no key is
    // written, and the caption stays as designed.
    void clickingTheSelectedVideoOptionRaisesNothing()
    {
        QVERIFY(openShown());
        auto *video = control<QRadioButton>("optVideo");
        QTest::mouseClick(video, Qt::LeftButton, {}, QPoint(6, video->height() / 2));
        QVERIFY(video->isChecked());
        QCOMPARE(storedKeys(), QStringList());
        QCOMPARE(control<QPushButton>("Command2")->text(), DesignCaption);
    }

    void configureInVideoModeUnloadsTheLauncher_data()
    {
        // In the Enter row the key goes to the focused video option, and the form's default
        // button, Command2, takes it.
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("click") << false;
        QTest::newRow("Enter, the default button") << true;
    }
    void configureInVideoModeUnloadsTheLauncher()
    {
        QFETCH(bool, byEnter);
        QVERIFY(openShown());
        // Loaded beforehand so the test can check that configuring in video mode unloads it
        // together with the launcher.
        frmFileLister::get(); // left loaded, hidden, by the settings dialog
        if (byEnter) {
            control<QRadioButton>("optVideo")->setFocus();
            QTest::keyClick(control<QRadioButton>("optVideo"), Qt::Key_Return);
        } else {
            QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
        }
        QVERIFY(!frmAbout640x480::isLoaded());
        QVERIFY(!frmFileLister::isLoaded());
    }

    // In slide-show mode the configure button leaves the launcher loaded and shown.
    void configureInSlideShowModeDoesNothing()
    {
        QVERIFY(openShown());
        forms::setOption(control<QRadioButton>("optGraphics"), true);
        QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
        configtest::flushDeletes();
        QVERIFY(frmAbout640x480::isLoaded());
        QVERIFY(form()->isVisible());
    }

    void closingEndsTheProgram_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close button") << "Close";
        QTest::newRow("File, Exit") << "Exit";
        QTest::newRow("close box") << "close box";
    }
    // Whichever way the window is closed, the launcher and the file lister loaded beforehand must
    // both unload, and the program must end with status 0.
    void closingEndsTheProgram()
    {
        QFETCH(QString, how);
        QVERIFY(openShown());
        frmFileLister::get();
        if (how == u"Close")
            QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        else if (how == u"Exit")
            QVERIFY(configtest::clickMenu(form(), QStringLiteral("&File"), QStringLiteral("E&xit")));
        else
            configtest::clickCloseBox(form());
        QVERIFY(!frmAbout640x480::isLoaded());
        QVERIFY(!frmFileLister::isLoaded());
        QVERIFY(programEnded());
    }

    // Escape on the Close button neither closes nor unloads the launcher.
    void escapeClosesNothing()
    {
        QVERIFY(openShown());
        QTest::keyClick(control<QPushButton>("Command1"), Qt::Key_Escape);
        configtest::flushDeletes();
        QVERIFY(frmAbout640x480::isLoaded());
        QVERIFY(form()->isVisible());
    }

    // The launcher is unloaded, yet the program is not ending 100 ms later while the link window
    // is still open. Closing that window with its close box then ends the program.
    void programLivesWhileTheLinkWindowIsOpen()
    {
        QVERIFY(openShown());
        QTest::mouseClick(control<QLabel>("Image1"), Qt::LeftButton);
        QVERIFY(frmURLACTION::isLoaded());
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        configtest::flushDeletes();
        QTest::qWait(100);
        QVERIFY(!frmAbout640x480::isLoaded());
        QVERIFY(!rt::ending());
        configtest::clickCloseBox(frmURLACTION::instance());
        QVERIFY(programEnded());
    }

    // A second click on the logo reuses the one link window instead of opening another, and no
    // message box is raised.
    void logoOpensTheLinkWindowAndTheLauncherStays()
    {
        QVERIFY(openShown());
        auto *logo = control<QLabel>("Image1");
        QTest::mouseClick(logo, Qt::LeftButton);
        QVERIFY(frmURLACTION::isLoaded());
        frmURLACTION *link = frmURLACTION::instance();
        QVERIFY(link->isVisible());
        QVERIFY(form()->isVisible());
        // A second click shows the same window.
        QTest::mouseClick(logo, Qt::LeftButton);
        QCOMPARE(frmURLACTION::instance(), link);
        QVERIFY(m_boxes->isEmpty());
    }

    // Only the credits window is left loaded, and the program must not start ending because of it.
    void aboutReplacesTheLauncher()
    {
        QVERIFY(openShown());
        QVERIFY(configtest::clickMenu(form(), QStringLiteral("&Help"), QStringLiteral("&About this program")));
        QVERIFY(!frmAbout640x480::isLoaded());
        QVERIFY(frmCredits::isLoaded());
        QVERIFY(frmCredits::instance()->isVisible());
        configtest::flushDeletes();
        QTest::qWait(100);
        QVERIFY(!rt::ending());
    }

    // The hint box is informational and leaves the launcher loaded.
    void helpShowsTheHintBox()
    {
        QVERIFY(openShown());
        QVERIFY(configtest::clickMenu(form(), QStringLiteral("&Help"), QStringLiteral("Hel&p")));
        QCOMPARE(m_boxes->size(), 1);
        QCOMPARE(m_boxes->boxes()[0].title, QStringLiteral("Quorlix Software Video Screensaver"));
        QCOMPARE(m_boxes->boxes()[0].style, int(rt::MsgBoxInformation));
        QCOMPARE(m_boxes->boxes()[0].text,
                 QStringLiteral("Help messages can be found by clicking with the Right Mouse Button on nearly any "
                                "control or label on most screens.  Up to date Internet web based help can be found at "
                                "https://www.quorlix.example/ or by contacting Quorlix Software  with information on "
                                "the 'About this program' screen."));
        QVERIFY(frmAbout640x480::isLoaded());
    }

    // An empty text marks a control that has no right-button help and must raise no box.
    void rightButtonHelp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("configure button")
            << "Command2" << "Clicking this button will open the video playback configuration screen.";
        QTest::newRow("logo") << "Image1"
                              << "Clicking on this picture with the left mouse button will open a dialog box that will "
                                 "make it possible to go directly to the web site listed, if you already have an "
                                 "Internet Service Provider and you are currently logged on to the Internet.";
        QTest::newRow("video option")
            << "optVideo"
            << "Choosing this option and clicking the OK button will operate the screensaver in Video Mode.  The Video "
               "Mode has six different screen sizes and many other variations of play included.  The Configure button "
               "at the lower right of this frame changes each time a different Mode is selected and when clicked will "
               "open a configuration screen where changes can be made to the program.";
        QTest::newRow("Close has none") << "Command1" << "";
    }
    void rightButtonHelp()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QVERIFY(openShown());
        auto *target = control<QWidget>(name.toLatin1().constData());
        // The click is 4 pixels from the right edge at half height, away from an option's mark on
        // the left.
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(target->width() - 4, target->height() / 2));
        if (text.isEmpty()) {
            QVERIFY(m_boxes->isEmpty());
            return;
        }
        QCOMPARE(m_boxes->size(), 1);
        QCOMPARE(m_boxes->boxes()[0].text, text);
        QCOMPARE(m_boxes->boxes()[0].title, QStringLiteral("Quorlix Software Video Screensaver"));
        QCOMPARE(m_boxes->boxes()[0].style, int(rt::MsgBoxInformation));
        // The right button opens nothing else.
        QVERIFY(!frmURLACTION::isLoaded());
        QVERIFY(frmAbout640x480::isLoaded());
    }

    // The click and the double-click fall on the same corner point, (3, 3). Only the double-click
    // raises the credits box.
    void programmerCornerShowsCreditsOnDoubleClickOnly()
    {
        QVERIFY(openShown());
        auto *corner = control<QLabel>("lblTheProgrammer");
        QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(m_boxes->isEmpty());
        QTest::mouseDClick(corner, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(m_boxes->size(), 1);
        QCOMPARE(m_boxes->boxes()[0].title, QStringLiteral("Credits"));
        QVERIFY(m_boxes->boxes()[0].text.startsWith(QStringLiteral("Quorlix Video Screensaver")));
        QCOMPARE(m_boxes->boxes()[0].style, int(rt::MsgBoxInformation));
    }

    // xdg-user-dir prints a desktop folder whose name holds a space, and gio writes its arguments
    // to a log. PATH holds only the sandbox's program folder, so only these scripts answer. The
    // shortcut must contain exactly these lines, have its icon copied beside it, be executable by
    // its owner, and be marked trusted through gio. The test also expects no message box and the
    // normal cursor back.
    void desktopShortcutIsADesktopEntry()
    {
        const QString desktop = m_sandbox->home() + QStringLiteral("/My Desktop");
        QVERIFY(QDir().mkpath(desktop));
        const QString gioLog = m_sandbox->home() + QStringLiteral("/gio.log");
        QVERIFY(m_sandbox->addProgram(QStringLiteral("xdg-user-dir"), QStringLiteral("echo '%1'").arg(desktop)));
        QVERIFY(m_sandbox->addProgram(QStringLiteral("gio"), QStringLiteral("echo \"$@\" > '%1'").arg(gioLog)));
        m_sandbox->usePath(true);
        QVERIFY(openShown());

        QVERIFY(configtest::clickMenu(form(), QStringLiteral("&File"),
                                      QStringLiteral("Create &Desktop Shortcut for this program")));
        const QString path = desktop + QStringLiteral("/Quorlix Video Screensaver.desktop");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QString program = QCoreApplication::applicationFilePath();
        // The Exec line is compared unquoted, so a program path that would need quoting makes the
        // test fail instead of comparing a wrong line.
        QVERIFY2(!program.contains(u' ') && !program.contains(u'%'), "the test program's path needs quoting");
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("[Desktop Entry]"),
                            QStringLiteral("Type=Application"),
                            QStringLiteral("Version=1.0"),
                            QStringLiteral("Name=Quorlix Video Screensaver"),
                            QStringLiteral("Exec=") + program + QStringLiteral(" /S"),
                            QStringLiteral("Icon=") + GetWindows() + QStringLiteral("/quorlix-videoscr.png"),
                            QStringLiteral("Terminal=false"),
                        }));
        QVERIFY(QFile::exists(GetWindows() + QStringLiteral("/quorlix-videoscr.png")));
        QVERIFY(file.permissions() & QFile::ExeOwner);
        QFile gio(gioLog);
        QVERIFY(gio.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(gio.readAll()).trimmed(),
                 QStringLiteral("set ") + path + QStringLiteral(" metadata::trusted true"));
        QVERIFY(m_boxes->isEmpty());
        QCOMPARE(form()->cursor().shape(), Qt::ArrowCursor);
    }

    void desktopShortcutFailsSilently_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("no desktop folder") << "/Desktop that is not there";
        QTest::newRow("desktop is a file") << "/plain file";
    }
    // Both rows create the plain file, but only the second points the desktop at it. Neither a
    // missing folder nor a file in its place may raise a box, leave a shortcut, or leave a busy
    // cursor.
    void desktopShortcutFailsSilently()
    {
        QFETCH(QString, desktop);
        const QString folder = m_sandbox->home() + desktop;
        QFile plain(m_sandbox->home() + QStringLiteral("/plain file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(m_sandbox->addProgram(QStringLiteral("xdg-user-dir"), QStringLiteral("echo '%1'").arg(folder)));
        m_sandbox->usePath(true);
        QVERIFY(openShown());
        QVERIFY(configtest::clickMenu(form(), QStringLiteral("&File"),
                                      QStringLiteral("Create &Desktop Shortcut for this program")));
        QVERIFY(m_boxes->isEmpty());
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Quorlix Video Screensaver.desktop")));
        QVERIFY(frmAbout640x480::isLoaded());
        QVERIFY(form()->isVisible());
        QCOMPARE(form()->cursor().shape(), Qt::ArrowCursor);
    }

    void fileManagerMissingIsReported()
    {
        // The sandbox's program folder is empty here, so no xdg-open can be found.
        m_sandbox->usePath(true); // no xdg-open anywhere
        QVERIFY(openShown());
        // The top-level menu text begins with a space, and clickMenu matches it exactly.
        QVERIFY(configtest::clickMenu(form(), QStringLiteral(" &Explorer"), QStringLiteral("Windows &Explorer")));
        QCOMPARE(m_boxes->size(), 1);
        QCOMPARE(m_boxes->boxes()[0].text, QStringLiteral("Windows Explorer is not in the path of this program."));
        QCOMPARE(m_boxes->boxes()[0].title, rt::AppTitle);
        QCOMPARE(m_boxes->boxes()[0].style, int(rt::MsgBoxOkOnly));
        QVERIFY(frmAbout640x480::isLoaded());
    }

    void fileManagerOpensTheHomeFolder()
    {
        const QString log = m_sandbox->home() + QStringLiteral("/opened.log");
        QVERIFY(m_sandbox->addProgram(QStringLiteral("xdg-open"), QStringLiteral("echo \"$@\" > '%1'").arg(log)));
        m_sandbox->usePath(true);
        QVERIFY(openShown());
        QVERIFY(configtest::clickMenu(form(), QStringLiteral(" &Explorer"), QStringLiteral("Windows &Explorer")));
        const auto opened = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
        };
        // The file manager may be started asynchronously, so the log is polled until it names the
        // sandbox home.
        QTRY_COMPARE(opened(), m_sandbox->home());
        QVERIFY(m_boxes->isEmpty());
    }

    void hiddenCopyEntriesUnloadTheLauncher_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("standard copy utility") << "mnuAdvancedCopyUtility";
        QTest::newRow("step by step copy utility") << "mnuCopyUtility";
    }
    // The entries are hidden, so they are triggered directly instead of clicked.
    void hiddenCopyEntriesUnloadTheLauncher()
    {
        QFETCH(QString, entry);
        QVERIFY(openShown());
        action(entry.toLatin1().constData())->trigger();
        QVERIFY(!frmAbout640x480::isLoaded());
    }

    void repairQuestionAnsweredNo()
    {
        m_boxes->setDefaultAnswer(rt::MsgBoxNo);
        QVERIFY(openShown());
        action("mnuRepairVideoPlayer")->trigger();
        QCOMPARE(m_boxes->size(), 1);
        QCOMPARE(m_boxes->boxes()[0].title, QStringLiteral("Do You Wish To Repair This Program's Video Player Control?"));
        QCOMPARE(m_boxes->boxes()[0].style, int(rt::MsgBoxYesNo | rt::MsgBoxQuestion));
        // Paragraphs are separated by a blank CRLF line, which gives four of them. Only the first,
        // third and fourth are checked.
        const QStringList paragraphs = m_boxes->boxes()[0].text.split(QStringLiteral("\r\n\r\n"));
        QCOMPARE(paragraphs.size(), 4);
        QVERIFY(paragraphs[0].startsWith(QStringLiteral("If you are receiving an error message stating 'Automation Error - Code {...)'")));
        QCOMPARE(paragraphs[2], QStringLiteral("Choosing 'Yes' will begin the short installation of the Microsoft ActiveMovie Control."));
        QCOMPARE(paragraphs[3], QStringLiteral("Would you like to repair the video player control used by this program at this time?"));
        QVERIFY(frmAbout640x480::isLoaded());
    }

    void repairProgramNotFound()
    {
        // This test relies on the repair program being absent, which the scope guard in the next
        // test ensures.
        QVERIFY(!QFile::exists(GetWindows() + QStringLiteral("/amov4ie.exe")));
        m_boxes->setDefaultAnswer(rt::MsgBoxYes);
        QVERIFY(openShown());
        action("mnuRepairVideoPlayer")->trigger();
        QCOMPARE(m_boxes->size(), 2);
        QCOMPARE(m_boxes->boxes()[1].title, QStringLiteral("Repair Program Not Found"));
        QCOMPARE(m_boxes->boxes()[1].text, QStringLiteral("The video player control used for repair cannot be found.\r\n\r\n"
                                                        "Please contact Technical Support as listed in Help - About"));
        QCOMPARE(m_boxes->boxes()[1].style, int(rt::MsgBoxInformation));
        QVERIFY(frmAbout640x480::isLoaded());
    }

    void repairProgramStartsAndTheLauncherCloses()
    {
        const QString repair = GetWindows() + QStringLiteral("/amov4ie.exe");
        const QString marker = m_sandbox->home() + QStringLiteral("/repaired");
        {
            QFile file(repair);
            QVERIFY(!file.exists());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The script only creates the marker file, so the marker's appearing shows the program
            // was started.
            file.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toLocal8Bit());
            file.close();
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The script is removed on every exit from the test, including an early return from a
        // failed check, so the not-found test still finds it absent.
        const auto removeRepair = qScopeGuard([&] { QFile::remove(repair); });
        m_boxes->setDefaultAnswer(rt::MsgBoxYes);
        QVERIFY(openShown());
        action("mnuRepairVideoPlayer")->trigger();
        // Only the question box is raised. A second box would be the not-found report.
        QCOMPARE(m_boxes->size(), 1);
        QTRY_VERIFY(QFile::exists(marker));
        QVERIFY(!frmAbout640x480::isLoaded());
        QVERIFY(programEnded());
    }

    // Each showing loads afresh: the typewriter starts from nothing, the
    // title unrotated.
    void showingAgainLoadsAfresh()
    {
        QVERIFY(openShown());
        QTRY_VERIFY_WITH_TIMEOUT(control<QLabel>("Label7")->isVisible(), 8000);
        QVERIFY(form()->windowTitle() != frmAbout640x480::titleText());
        QVERIFY(configtest::clickMenu(form(), QStringLiteral("&Help"), QStringLiteral("&About this program")));
        // Deletes the first launcher before the credits window brings up a new one.
        configtest::flushDeletes();
        QVERIFY(frmCredits::isLoaded());
        QTest::mouseClick(frmCredits::instance()->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(frmAbout640x480::isLoaded());
        QVERIFY(form()->isVisible());
        QCOMPARE(control<QLabel>("Label8")->text(), QString());
        QVERIFY(control<QLabel>("Label7")->isHidden());
        QCOMPARE(form()->windowTitle(), frmAbout640x480::titleText());
    }
};

QTEST_MAIN(TestFrmAbout640x480)
#include "tst_frmabout640x480.moc"
