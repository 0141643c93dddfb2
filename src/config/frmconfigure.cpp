/*
 * Runs the program's single settings dialog, held through a guarded pointer so that a destroyed
 * dialog reads as not loaded. The constructor builds the dialog from the design table, looks up
 * each control by its designed name, sets the designed states and then connects the handlers, so
 * those first states raise nothing. The handlers keep the dependent controls (floating, speed,
 * trails, gradient) shown or hidden to match the chosen mode. A few handlers store a setting at
 * once. OK stores everything and closes all the windows unless the chosen playlist is empty, while
 * Cancel and the close box unload the dialog and the playlist editor. The mouse-move and
 * button-release reactions are not signals, so they come through eventFilter.
 */
#include "config/frmconfigure.h"

#include "config/childdialogs.h"
#include "config/configlogic.h"
#include "config/configuredialog.h"
#include "config/frmabout640x480.h"
#include "config/launcher.h"
#include "platform/core/conversions.h"
#include "platform/core/runtimeerror.h"
#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <initializer_list>

namespace {

// The program's one reference to the dialog.
QPointer<frmConfigure> g_instance;

// Shown by OK when the playlist mode is chosen, so the single-video chooser is disabled, and the
// playlist editor reports no entries.
const QString EmptyPlaylistText = QStringLiteral(
    "It appears that no files were selected from the Playlist Configuration screen.  Video files will need to be "
    "selected from the Playlist Configurator, in order to keep this message from appearing.  You must create a file "
    "list in order to use this feature of the program, or change back to the single video repeat play mode.");

// Turns a check box into 1 or 0, because the settings take these flags as integers rather than
// booleans.
int valueOf(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

// Every bar starts at its minimum. For example, the moving-frame speed bar gets 1 to 1000, with
// steps of 10 and 50, and starts at 1.
void setRange(QScrollBar *bar, int minimum, int maximum, int smallStep, int largeStep)
{
    bar->setRange(minimum, maximum);
    bar->setSingleStep(smallStep);
    bar->setPageStep(largeStep);
    bar->setValue(minimum);
    // Change comes when the thumb is let go, not while it is dragged.
    bar->setTracking(false);
}

// The help text the table gives a control.
QString designedHelp(const char *name)
{
    // Searches the design table by name and returns the first match. An unknown name gives an
    // empty string.
    for (const forms::Control &entry : frmConfigure::design().controls) {
        if (qstrcmp(entry.name, name) == 0)
            return entry.help;
    }
    return {};
}

} // namespace

// get() loads the dialog even when rt::ending() is true, but the dialog is shown only when it is
// false.
void showConfigureDialog()
{
    frmConfigure *form = frmConfigure::get();
    if (!rt::ending())
        form->show();
}

// g_instance is a QPointer, so it turns null once the dialog is destroyed, and the next call
// builds a new one.
frmConfigure *frmConfigure::get()
{
    if (!g_instance)
        g_instance = new frmConfigure();
    return g_instance;
}

bool frmConfigure::isLoaded()
{
    return !g_instance.isNull();
}

// Called from the dialog's own handlers (OK, Cancel, the close box), so the dialog is handed to
// forms::deleteWhenIdle instead of being deleted inside them. The reference is cleared first, so
// closeEvent's check no longer matches this dialog.
void frmConfigure::unload()
{
    frmConfigure *form = g_instance;
    if (!form)
        return;
    g_instance = nullptr;
    form->hide();
    forms::deleteWhenIdle(form);
}

// The controls are bound before Form_Load is passed to forms::handle, so the load finds every
// pointer filled.
frmConfigure::frmConfigure() : forms::Dialog(design())
{
    forms::track(this);
    bindControls();
    forms::handle(this, [this] { Form_Load(); });
}

frmConfigure::~frmConfigure()
{
    // Clears the reference only when it still names this dialog, so a newer instance built after
    // an unload keeps its own.
    if (g_instance == this)
        g_instance = nullptr;
}

void frmConfigure::bindControls()
{
    using forms::control;
    mnuExitWithoutSaving = control<QAction>(this, "mnuExitWithoutSaving");
    mnuExitAndSave = control<QAction>(this, "mnuExitAndSave");
    mnuSound = control<QAction>(this, "mnuSound");
    mnuMouse = control<QAction>(this, "mnuMouse");
    mnuColor = control<QAction>(this, "mnuColor");
    optAbsoluteFullScreenVideo = control<QRadioButton>(this, "optAbsoluteFullScreenVideo");
    optOneHalf = control<QRadioButton>(this, "optOneHalf");
    optOneFourth = control<QRadioButton>(this, "optOneFourth");
    optSmallMovingFrames = control<QRadioButton>(this, "optSmallMovingFrames");
    optOneSixteenth = control<QRadioButton>(this, "optOneSixteenth");
    optFullScreen = control<QRadioButton>(this, "optFullScreen");
    chkFloatingMovie = control<QCheckBox>(this, "chkFloatingMovie");
    hscMovingFrameSpeed = control<QScrollBar>(this, "hscMovingFrameSpeed");
    Label2 = control<QLabel>(this, "Label2");
    cmdChooseVideo = control<QPushButton>(this, "cmdChooseVideo");
    cmdChooseMultiples = control<QPushButton>(this, "cmdChooseMultiples");
    optSingleFile = control<QRadioButton>(this, "optSingleFile");
    optMultipleFiles = control<QRadioButton>(this, "optMultipleFiles");
    optDisplayPropertiesMovieON = control<QRadioButton>(this, "optDisplayPropertiesMovieON");
    optMovieOFF = control<QRadioButton>(this, "optMovieOFF");
    chkScrollTheTitleBar = control<QCheckBox>(this, "chkScrollTheTitleBar");
    chkGradOn = control<QCheckBox>(this, "chkGradOn");
    chkTrails = control<QCheckBox>(this, "chkTrails");
    Label13 = control<QLabel>(this, "Label13");
    txtFireGradient = control<QLineEdit>(this, "txtFireGradient");
    Label1 = control<QLabel>(this, "Label1");
    HScroll1 = control<QScrollBar>(this, "HScroll1");
    Label6 = control<QLabel>(this, "Label6");
    txtRed = control<QLineEdit>(this, "txtRed");
    hscRed = control<QScrollBar>(this, "hscRed");
    Label8 = control<QLabel>(this, "Label8");
    txtGreen = control<QLineEdit>(this, "txtGreen");
    hscGreen = control<QScrollBar>(this, "hscGreen");
    Label9 = control<QLabel>(this, "Label9");
    txtBlue = control<QLineEdit>(this, "txtBlue");
    hscBlue = control<QScrollBar>(this, "hscBlue");
    Command1 = control<QPushButton>(this, "Command1");
    Command3 = control<QPushButton>(this, "Command3");
    Command4 = control<QPushButton>(this, "Command4");
    Command2 = control<QPushButton>(this, "Command2");
    cmdChooseColor = control<QPushButton>(this, "cmdChooseColor");
    cmdRestoreDefaults = control<QPushButton>(this, "cmdRestoreDefaults");

    // Design states, set before any handler is connected.
    chkGradOn->setChecked(true);
    optMovieOFF->setChecked(true);
    setRange(hscMovingFrameSpeed, 1, 1000, 10, 50);
    // The interval bar runs from 1000 to 30000 in steps of 1000. configlogic::intervalInSeconds
    // reads its value to fill the text box.
    setRange(HScroll1, 1000, 30000, 1000, 1000);
    for (QScrollBar *level : {hscRed, hscGreen, hscBlue})
        setRange(level, 0, 255, 1, 10);
    for (QLineEdit *text : {txtFireGradient, txtRed, txtGreen, txtBlue})
        text->setReadOnly(true);
    // A right-aligned check box in the design gets right-to-left direction, which in Qt puts the
    // box to the right of its text.
    for (const forms::Control &entry : design().controls) {
        if (entry.kind == forms::Kind::CheckBox && entry.alignment == forms::Align::Right)
            control<QCheckBox>(this, entry.name)->setLayoutDirection(Qt::RightToLeft);
    }
    // Mouse tracking lets the box receive MouseMove with no button pressed, and eventFilter turns
    // those moves into chkGradOn_MouseMove.
    chkGradOn->setMouseTracking(true);
    chkGradOn->installEventFilter(this);
    // The video chooser reacts to the release of any mouse button through eventFilter rather than
    // to clicked, so a right press also reaches it.
    cmdChooseVideo->installEventFilter(this);

    // Check boxes and scroll bars raise their handlers on every change of
    // value, the dialog's own included; an option only when it is selected.
    const auto onSelected = [this](QRadioButton *option, void (frmConfigure::*handler)()) {
        // toggled fires both for the option losing the selection and for the one gaining it. Only
        // the gain runs the handler, so a switch runs exactly one handler.
        forms::on(option, &QAbstractButton::toggled, this, [this, handler](bool selected) {
            if (selected)
                (this->*handler)();
        });
    };
    for (QRadioButton *option : {optSmallMovingFrames, optOneHalf, optOneFourth, optOneSixteenth})
        onSelected(option, &frmConfigure::optWindowSize_Click);
    onSelected(optAbsoluteFullScreenVideo, &frmConfigure::optAbsoluteFullScreenVideo_Click);
    onSelected(optFullScreen, &frmConfigure::optFullScreen_Click);
    onSelected(optSingleFile, &frmConfigure::optSingleFile_Click);
    onSelected(optMultipleFiles, &frmConfigure::optMultipleFiles_Click);

    // Unlike the options, the check boxes run their handlers on both checking and unchecking.
    forms::on(chkFloatingMovie, &QAbstractButton::toggled, this, [this] { chkFloatingMovie_Click(); });
    forms::on(chkGradOn, &QAbstractButton::toggled, this, [this] { chkGradOn_Click(); });
    forms::on(chkTrails, &QAbstractButton::toggled, this, [this] { chkTrails_Click(); });
    forms::on(chkScrollTheTitleBar, &QAbstractButton::toggled, this, [this] { chkScrollTheTitleBar_Click(); });

    // With tracking off, this runs when the thumb is released or the bar is stepped, not while it
    // is dragged.
    forms::on(HScroll1, &QAbstractSlider::valueChanged, this, [this] { HScroll1_Change(); });
    // The colour bars only echo their value into read-only text boxes, and OK stores the levels
    // from that text.
    forms::on(hscRed, &QAbstractSlider::valueChanged, this, [this](int value) { txtRed->setText(QString::number(value)); });
    forms::on(hscGreen, &QAbstractSlider::valueChanged, this, [this](int value) { txtGreen->setText(QString::number(value)); });
    forms::on(hscBlue, &QAbstractSlider::valueChanged, this, [this](int value) { txtBlue->setText(QString::number(value)); });

    forms::on(cmdChooseMultiples, &QPushButton::clicked, this, [this] { cmdChooseMultiples_Click(); });
    forms::on(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    forms::on(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    forms::on(cmdChooseColor, &QPushButton::clicked, this, [this] { cmdChooseColor_Click(); });
    forms::on(cmdRestoreDefaults, &QPushButton::clicked, this, [this] { cmdRestoreDefaults_Click(); });
    // The menu items reuse the buttons' handlers: Exit Without Saving is Cancel (Command3), Exit
    // And Save is OK (Command1), and Mouse is Command4.
    forms::on(mnuExitWithoutSaving, &QAction::triggered, this, [this] { Command3_Click(); });
    forms::on(mnuExitAndSave, &QAction::triggered, this, [this] { Command1_Click(); });
    forms::on(mnuSound, &QAction::triggered, this, [this] { mnuSound_Click(); });
    forms::on(mnuMouse, &QAction::triggered, this, [this] { Command4_Click(); });
    forms::on(mnuColor, &QAction::triggered, this, [this] { mnuColor_Click(); });
}

void frmConfigure::enableAndShow(QWidget *control, bool on)
{
    // Enabled and visible always change together here.
    control->setEnabled(on);
    control->setVisible(on);
}

void frmConfigure::showFloatingCaption()
{
    chkFloatingMovie->setText(chkFloatingMovie->isChecked() ? QStringLiteral("Movie will float while playing.")
                                                            : QStringLiteral("Stationary video. Restart at random position."));
}

// The gradient's scroll bars, labels and text boxes; the text boxes only
// display, so they stay disabled.
void frmConfigure::showGradientControls(bool shown)
{
    for (QScrollBar *bar : {HScroll1, hscRed, hscGreen, hscBlue})
        enableAndShow(bar, shown);
    for (QWidget *display : std::initializer_list<QWidget *>{Label13, Label1, Label6, Label8, Label9, txtFireGradient,
                                                             txtRed, txtGreen, txtBlue})
        display->setVisible(shown);
}

void frmConfigure::hideFloatingControls()
{
    // Used by both full-screen modes: the floating box, the trails box and the speed bar are
    // disabled and hidden, and the speed label is hidden.
    for (QWidget *floating : std::initializer_list<QWidget *>{chkFloatingMovie, chkTrails, hscMovingFrameSpeed})
        enableAndShow(floating, false);
    Label2->hide();
}

void frmConfigure::setIntervalBoxWidth(int twips)
{
    // Only the width changes, converted from twips to pixels along X. Position and height are
    // kept.
    QRect place = txtFireGradient->geometry();
    place.setWidth(rt::twipsToPixelsX(twips));
    txtFireGradient->setGeometry(place);
}

void frmConfigure::showIntervalInSeconds()
{
    // intervalInSeconds gives an optional value. When it is empty, the box keeps the raw number
    // that HScroll1_Change wrote just before.
    if (const auto seconds = configlogic::intervalInSeconds(HScroll1->value())) {
        txtFireGradient->setText(seconds->text);
        setIntervalBoxWidth(seconds->widthTwips);
    }
}

// "Default Screen", "One Half Screen", "One Fourth Screen", "One Sixteenth Screen".
void frmConfigure::optWindowSize_Click()
{
    // Re-enables what the full-screen modes disabled. The speed bar, Label2 and trails follow the
    // floating box, and trails are also hidden when the gradient is off. GradOn is stored at once,
    // unlike the values OK stores.
    chkGradOn->setEnabled(true);
    enableAndShow(chkFloatingMovie, true);
    chkTrails->setEnabled(true);
    if (chkFloatingMovie->isChecked()) {
        enableAndShow(hscMovingFrameSpeed, true);
        Label2->show();
        chkTrails->show();
    } else {
        enableAndShow(hscMovingFrameSpeed, false);
        Label2->hide();
        chkTrails->hide();
    }
    if (!chkGradOn->isChecked())
        chkTrails->hide();
    settings::writeInt(settings::GradOn, valueOf(chkGradOn));
}

void frmConfigure::optAbsoluteFullScreenVideo_Click()
{
    // Unchecking runs chkGradOn_Click, which hides the gradient controls, before the box is
    // disabled. GradOn is then stored as 0 at once.
    chkGradOn->setChecked(false);
    chkGradOn->setEnabled(false);
    hideFloatingControls();
    settings::writeInt(settings::GradOn, 0);
}

void frmConfigure::optFullScreen_Click()
{
    // Leaves the gradient state as it is but lets it be changed again, and stores that state at
    // once.
    if (!chkGradOn->isEnabled())
        chkGradOn->setEnabled(true);
    hideFloatingControls();
    settings::writeInt(settings::GradOn, valueOf(chkGradOn));
}

void frmConfigure::chkFloatingMovie_Click()
{
    showFloatingCaption();
    // Unchecked hides the speed bar and its label and leaves trails as they are. Checked
    // re-enables the gradient box and shows trails only while the gradient is on.
    if (!chkFloatingMovie->isChecked()) {
        enableAndShow(hscMovingFrameSpeed, false);
        enableAndShow(Label2, false);
        return;
    }
    enableAndShow(hscMovingFrameSpeed, true);
    enableAndShow(Label2, true);
    chkGradOn->setEnabled(true);
    if (chkGradOn->isChecked())
        enableAndShow(chkTrails, true);
}

void frmConfigure::chkGradOn_Click()
{
    // The caption and the gradient controls follow the box's state. Trails come back only with the
    // gradient on, and only when the later checks allow it.
    if (!chkGradOn->isChecked()) {
        chkGradOn->setText(QStringLiteral("Gradient Background Is OFF"));
        showGradientControls(false);
        chkTrails->hide();
    } else {
        chkGradOn->setText(QStringLiteral("Gradient Background Is ON"));
        showGradientControls(true);
        enableAndShow(chkTrails, true);
    }
    // Trails need floating as well as the gradient.
    if (!chkFloatingMovie->isChecked())
        chkTrails->hide();
    // No gradient behind the default screen's standing video: the box
    // unchecks itself, which runs this handler again.
    if (optSmallMovingFrames->isChecked() && !chkFloatingMovie->isChecked())
        chkGradOn->setChecked(false);
    // A hidden speed bar means a full-screen mode or no floating, and trails stay hidden in both
    // cases.
    if (hscMovingFrameSpeed->isHidden())
        chkTrails->hide();
}

// Keeps the gradient off in FULL SCREEN, should the box be enabled there.
void frmConfigure::chkGradOn_MouseMove()
{
    // Reached only while the box is enabled, as eventFilter checks.
    if (optAbsoluteFullScreenVideo->isChecked())
        chkGradOn->setChecked(false);
}

void frmConfigure::chkTrails_Click()
{
    showTrailsCaption();
}

void frmConfigure::chkScrollTheTitleBar_Click()
{
    showTitleBarCaption();
}

void frmConfigure::showTrailsCaption()
{
    chkTrails->setText(chkTrails->isChecked() ? QStringLiteral("Picture trails are ON")
                                              : QStringLiteral("Picture trails are OFF"));
}

void frmConfigure::showTitleBarCaption()
{
    chkScrollTheTitleBar->setText(chkScrollTheTitleBar->isChecked() ? QStringLiteral("Titlebar Scroll ON")
                                                                    : QStringLiteral("Titlebar Scroll OFF"));
}

void frmConfigure::optSingleFile_Click()
{
    cmdChooseVideo->setEnabled(true);
    cmdChooseMultiples->setEnabled(false);
}

void frmConfigure::optMultipleFiles_Click()
{
    cmdChooseVideo->setEnabled(false);
    cmdChooseMultiples->setEnabled(true);
}

// Any mouse button; the keyboard does not press this button.
void frmConfigure::cmdChooseVideo_MouseUp(Qt::MouseButton button)
{
    // A right release shows the designed help box and then still opens the chooser; any other
    // button opens only the chooser.
    if (button == Qt::RightButton)
        rt::msgBox(designedHelp("cmdChooseVideo"), rt::MsgBoxInformation, rt::SoftwareTitle, this);
    showChooseOrSearch(this);
}

void frmConfigure::cmdChooseMultiples_Click()
{
    showPlaylistEditor(this);
}

void frmConfigure::HScroll1_Change()
{
    // Writes the raw value first; showIntervalInSeconds replaces it when it can give seconds.
    txtFireGradient->setText(QString::number(HScroll1->value()));
    showIntervalInSeconds();
}

// OK: stores every value, then closes the configuration unless a playlist
// is to play and it is empty.
void frmConfigure::Command1_Click()
{
    using namespace settings;
    writeInt(ScrollTheTitleBar, valueOf(chkScrollTheTitleBar));
    // Both Display Properties options are stored, each from its own radio button.
    writeBoolean(DisplayPropertiesMovieON, optDisplayPropertiesMovieON->isChecked());
    writeBoolean(DisplayPropertiesMovieOFF, optMovieOFF->isChecked());
    writeInt(GradOn, valueOf(chkGradOn));
    // The colour levels are stored as the text of their boxes.
    writeText(RedLevel, txtRed->text());
    writeText(GreenLevel, txtGreen->text());
    writeText(BlueLevel, txtBlue->text());
    writeInt(FireGradInterval, HScroll1->value());
    writeBoolean(FullScreenDisplayMode, optFullScreen->isChecked());
    writeBoolean(AbsoluteFullScreenDisplayMode, optAbsoluteFullScreenVideo->isChecked());
    writeBoolean(OneHalfScreenDisplayMode, optOneHalf->isChecked());
    writeBoolean(OneFourthScreenDisplayMode, optOneFourth->isChecked());
    writeBoolean(OneSixteenthScreenDisplayMode, optOneSixteenth->isChecked());
    writeBoolean(SmallMovingFramesMode, optSmallMovingFrames->isChecked());
    writeInt(MovieWillFloat, valueOf(chkFloatingMovie));
    writeInt(MovingMovieSpeed, hscMovingFrameSpeed->value());
    writeInt(PictureTrails, valueOf(chkTrails));
    writeBoolean(PlaySingleFile, optSingleFile->isChecked());
    writeBoolean(PlayMultipleFiles, optMultipleFiles->isChecked());

    // Asking loads the editor hidden, which reads the playlist file.
    const int entries = frmFileLister::get()->listCount();
    // Single-video mode (chooser enabled) needs no list, while playlist mode needs at least one
    // entry. For example, playlist mode with 0 entries falls through to the message, and the
    // dialog stays open.
    if (cmdChooseVideo->isEnabled() || entries != 0) {
        // Nothing is left, and the program ends.
        frmFileLister::unload();
        frmAbout640x480::unload();
        unload();
        return;
    }
    // Selecting the single-file option runs optSingleFile_Click, which enables the chooser, so the
    // next OK passes the check above.
    forms::setOption(optSingleFile, true);
    rt::msgBox(EmptyPlaylistText, rt::MsgBoxInformation, rt::SoftwareTitle, this);
}

// Cancel: back to the launcher; only what was stored at once stays.
void frmConfigure::Command3_Click()
{
    // The playlist editor may have been loaded hidden by an earlier OK, so it is unloaded before
    // the dialog. The launcher is shown after the dialog is gone.
    frmFileLister::unload();
    unload();
    showLauncher();
}

void frmConfigure::Command4_Click()
{
    showMouseSensitivityDialog(this);
}

void frmConfigure::cmdChooseColor_Click()
{
    mnuColor_Click();
}

void frmConfigure::cmdRestoreDefaults_Click()
{
    using namespace settings;
    // The defaults are stored at once, and VideoFile is cleared to an empty string, before the
    // controls are set.
    writeInt(GradOn, 1);
    writeInt(RedLevel, 255);
    writeInt(GreenLevel, 100);
    writeInt(BlueLevel, 255);
    writeInt(FireGradInterval, 6000);
    writeText(VideoFile, QString());
    // Selecting the option runs optWindowSize_Click, which also stores GradOn from the box's state
    // at that moment.
    if (!optSmallMovingFrames->isChecked())
        forms::setOption(optSmallMovingFrames, true);
    // Checking the box runs chkGradOn_Click. With small moving frames selected and floating
    // unchecked, that handler unchecks the box again.
    chkGradOn->setChecked(true);
    txtRed->setText(QStringLiteral("255"));
    txtGreen->setText(QStringLiteral("100"));
    txtBlue->setText(QStringLiteral("255"));
    txtFireGradient->setText(QStringLiteral("6000"));
    // The four default texts are set directly, so the narrow interval box width is set here rather
    // than through showIntervalInSeconds.
    setIntervalBoxWidth(configlogic::NarrowIntervalBox);
}

void frmConfigure::mnuSound_Click()
{
    showSoundDialog(this);
}

// The chooser starts from its own last colour, not the stored one; closing
// it without choosing stores that colour all the same.
void frmConfigure::mnuColor_Click()
{
    // The chooser opens modally and starts from m_cdlChooseColor. Only an accepted choice replaces
    // that colour.
    QColorDialog cdlChoose(m_cdlChooseColor, this);
    cdlChoose.setObjectName(QStringLiteral("cdlChoose"));
    cdlChoose.setOption(QColorDialog::DontUseNativeDialog);
    if (cdlChoose.exec() == QDialog::Accepted)
        m_cdlChooseColor = cdlChoose.selectedColor();
    // rt::rgb packs the three components into the integer stored as BackDropColor.
    settings::writeInt(settings::BackDropColor,
                       rt::rgb(m_cdlChooseColor.red(), m_cdlChooseColor.green(), m_cdlChooseColor.blue()));
}

// The close box: nothing is stored and the launcher does not come back.
void frmConfigure::closeEvent(QCloseEvent *event)
{
    // Accepting lets the window close. The cleanup runs through forms::handle.
    event->accept();
    forms::handle(this, [this] {
        // A playlist editor loaded hidden by OK would keep the program alive
        // with no window to show.
        frmFileLister::unload();
        // The check keeps a dialog that has already been unloaded, or replaced by a newer one,
        // from unloading again.
        if (g_instance == this)
            unload();
    });
}

// A disabled control gets no mouse events on the forms.
bool frmConfigure::eventFilter(QObject *watched, QEvent *event)
{
    // The filter reacts only to moves on the box while it is enabled.
    if (watched == chkGradOn && event->type() == QEvent::MouseMove && chkGradOn->isEnabled()) {
        forms::handle(this, [this] { chkGradOn_MouseMove(); });
    } else if (watched == cmdChooseVideo && event->type() == QEvent::MouseButtonRelease
               && cmdChooseVideo->isEnabled()) {
        const auto *release = static_cast<QMouseEvent *>(event);
        // Only a release inside the button's rectangle counts, as a click would. A release outside
        // passes on unchanged.
        if (cmdChooseVideo->rect().contains(release->position().toPoint())) {
            const Qt::MouseButton button = release->button();
            // The button comes up first; its own help box, shown here, comes
            // before the chooser.
            static_cast<QObject *>(cmdChooseVideo)->event(event);
            forms::handle(this, [this, button] { cmdChooseVideo_MouseUp(button); });
            // Returning true stops the button from handling the same release a second time.
            return true;
        }
    }
    // Every other event goes to the base dialog's filter.
    return forms::Dialog::eventFilter(watched, event);
}
