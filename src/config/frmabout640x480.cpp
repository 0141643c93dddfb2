/*
 * Implements the launcher form, with the program's single instance held in a guarded pointer:
 * get() creates it on demand, showLauncher() shows it, and unload() hides it and hands it to
 * deferred deletion. The layout comes from one static design table. The constructor looks up the
 * named controls, connects their handlers, and then passes Form_Load to forms::handle. Form_Load
 * reads the title-scrolling flag and the four mode keys from the settings, then starts a timer
 * that types a short text letter by letter. Selecting an option relabels the configure button and
 * writes all four mode keys, and most buttons and menu entries unload the launcher before opening
 * another window.
 */
#include "config/frmabout640x480.h"

#include "config/artwork.h"
#include "config/configuredialog.h"
#include "config/copyutilities.h"
#include "config/frmcredits.h"
#include "config/frmurlaction.h"
#include "config/launcher.h"
#include "config/launcherlogic.h"
#include "config/logopicture.h"
#include "config/maker.h"
#include "platform/controlclicks.h"
#include "platform/core/paths.h"
#include "platform/core/programversion.h"
#include "platform/core/runtimeerror.h"
#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/formtimer.h"
#include "platform/messagebox.h"
#include "platform/shellservices.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The program's one reference to the launcher.
QPointer<frmAbout640x480> g_instance;

const QString TitleWords = QStringLiteral("Quorlix Software Video Screensaver");
// Spaces added after the title words, giving room for the rotating title to move.
constexpr int TitleGap = 88;
const QString TypewriterText = QStringLiteral("Quorlix Software");
// Starts with a slash because it is appended to the GetWindows() folder; the same holds for
// RepairProgram.
const QString ShortcutIconName = QStringLiteral("/quorlix-videoscr.png");

const QString ConfigureHelp = QStringLiteral("Clicking this button will open the video playback configuration screen.");
const QString LogoHelp = QStringLiteral(
    "Clicking on this picture with the left mouse button will open a dialog box that will make it possible to go "
    "directly to the web site listed, if you already have an Internet Service Provider and you are currently logged "
    "on to the Internet.");
const QString VideoModeHelp = QStringLiteral(
    "Choosing this option and clicking the OK button will operate the screensaver in Video Mode.  The Video Mode has "
    "six different screen sizes and many other variations of play included.  The Configure button at the lower right "
    "of this frame changes each time a different Mode is selected and when clicked will open a configuration screen "
    "where changes can be made to the program.");
const QString LogoToolTip = QStringLiteral("Log on to your Internet Service and Click here to go to our web site");

const QString NoFileManagerText = QStringLiteral("Windows Explorer is not in the path of this program.");

// A blank line between paragraphs; RepairQuestion uses it to join its four paragraphs.
const QString ParagraphBreak = QStringLiteral("\r\n\r\n");
const QString RepairTitle = QStringLiteral("Do You Wish To Repair This Program's Video Player Control?");
const QString RepairQuestion = QStringList{
    QStringLiteral("If you are receiving an error message stating 'Automation Error - Code {...)' when you attempt to "
                   "'Preview' or run the video screensaver, then most likely the video player control has been "
                   "overwritten by the recent installation of another video capable program."),
    QStringLiteral("You may safely reinstall the video player control without affecting the program that replaced the "
                   "one used by this program."),
    QStringLiteral("Choosing 'Yes' will begin the short installation of the Microsoft ActiveMovie Control."),
    QStringLiteral("Would you like to repair the video player control used by this program at this time?"),
}.join(ParagraphBreak);
const QString RepairProgram = QStringLiteral("/amov4ie.exe");
const QString RepairNotFoundTitle = QStringLiteral("Repair Program Not Found");
const QString RepairNotFoundText = QStringLiteral("The video player control used for repair cannot be found.")
    + ParagraphBreak + QStringLiteral("Please contact Technical Support as listed in Help - About");

// Gives the text form of an option's state, used as the default when a mode key is read, so a key
// that is missing leaves its option as it is.
QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// The application icon is set on every call, and raise and activate bring an already visible
// launcher to the front.
void showLauncher()
{
    QApplication::setWindowIcon(art::windowIcon());
    frmAbout640x480 *launcher = frmAbout640x480::get();
    launcher->show();
    launcher->raise();
    launcher->activateWindow();
}

// A new form is built on the first call and after every unload, because unload clears the pointer.
frmAbout640x480 *frmAbout640x480::get()
{
    if (!g_instance)
        g_instance = new frmAbout640x480();
    return g_instance;
}

bool frmAbout640x480::isLoaded()
{
    return !g_instance.isNull();
}

// Does nothing when no launcher exists. The pointer is cleared before hiding, so a later get()
// builds a fresh form rather than returning this one while it waits for deletion. Deletion is
// deferred because the callers are this form's own handlers, which are still running.
void frmAbout640x480::unload()
{
    frmAbout640x480 *form = g_instance;
    if (!form)
        return;
    // The settings dialog may have left the playlist editor loaded, hidden.
    frmFileLister::unload();
    g_instance = nullptr;
    form->hide();
    forms::deleteWhenIdle(form);
}

// For example, the title words followed by 88 spaces.
QString frmAbout640x480::titleText()
{
    return TitleWords + QString(TitleGap, u' ');
}

QString frmAbout640x480::helpText()
{
    return QStringLiteral("Help messages can be found by clicking with the Right Mouse Button on nearly any control or "
                          "label on most screens.  Up to date Internet web based help can be found at ")
        + maker::WebAddress
        + QStringLiteral(" or by contacting Quorlix Software  with information on the 'About this program' screen.");
}

// Built only once, on the first call, and then shared by every instance. Command3 is the cancel
// button even though it is hidden and disabled, the View menu and both copy-utility entries are
// hidden, and both timers start disabled.
const forms::Design &frmAbout640x480::design()
{
    using forms::Kind;
    const forms::Font typewriterFont{.name = QStringLiteral("Arial"), .size = 14.25, .italic = true};
    const forms::Font wordsFont{.name = QStringLiteral("Arial"), .size = 12, .bold = true, .italic = true};
    static const forms::Design form{
        .name = "frmAbout640x480",
        .caption = titleText(),
        .width = 6285,
        .height = 2370,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = QStringLiteral("MS Sans Serif"), .size = 8},
        .menus = {
            {.name = "mnuFile",
             .caption = "&File",
             .children = {{.name = "mnuCreateDesktopShortcut", .caption = "Create &Desktop Shortcut for this program"},
                          {.name = "mnuFileSeparator", .caption = "-"},
                          {.name = "mnuExit", .caption = "E&xit"}}},
            {.name = "mnuView", .caption = "&View", .visible = false, .enabled = false},
            {.name = "mnuExplorer",
             .caption = " &Explorer",
             .children = {{.name = "mnuAdvancedCopyUtility",
                           .caption = "Use the Standard Video &Copy Utility (copies one at a time.)",
                           .visible = false},
                          {.name = "mnuCopyUtility",
                           .caption = "Use the Step by step Video Copy &Utility (copies one at a time.)",
                           .visible = false},
                          {.name = "mnuWindowsExplorer", .caption = "Windows &Explorer"}}},
            {.name = "mnuHelp",
             .caption = "&Help",
             .children = {{.name = "mnuHelpDocument", .caption = "Hel&p"},
                          {.name = "mnuRepairVideoPlayer", .caption = "Repair Video Player", .visible = false},
                          {.name = "mnuHelpSeparator", .caption = "-"},
                          {.name = "mnuProgramCopyright", .caption = "&About this program"}}},
        },
        .controls = {
            {.name = "Frame3", .kind = Kind::Frame, .rect = {120, 720, 3255, 1455}, .tabIndex = 0},
            {.name = "Command2",
             .kind = Kind::CommandButton,
             .container = "Frame3",
             .caption = "Configure Video Scree&n Saver",
             .rect = {120, 240, 3015, 615},
             .tabIndex = 5,
             .help = ConfigureHelp},
            // The video option lies over the upper part of the configure
            // button, and above it.
            {.name = "optVideo",
             .kind = Kind::OptionButton,
             .container = "Frame3",
             .caption = "&Video Screen Saver Mode",
             .rect = {120, 300, 2355, 195},
             .tabIndex = 1,
             .help = VideoModeHelp},
            {.name = "optGraphics",
             .kind = Kind::OptionButton,
             .container = "Frame3",
             .caption = "&Slide Show Mode",
             .rect = {120, 840, 1605, 195},
             .tabIndex = 2,
             .visible = false},
            {.name = "optGraphics2",
             .kind = Kind::OptionButton,
             .container = "Frame3",
             .caption = "Fl&oating Pictures Mode",
             .rect = {105, 540, 2355, 195},
             .tabIndex = 3,
             .visible = false},
            {.name = "optGraphics3",
             .kind = Kind::OptionButton,
             .container = "Frame3",
             .caption = "&Graphics Mode",
             .rect = {120, 885, 1500, 195},
             .tabIndex = 4,
             .visible = false},
            {.name = "Command1", .kind = Kind::CommandButton, .container = "Frame3", .caption = "&Close", .rect = {120, 900, 3015, 435}, .tabIndex = 6},
            {.name = "Command3",
             .kind = Kind::CommandButton,
             .container = "Frame3",
             .caption = "&Cancel",
             .rect = {1680, 900, 1455, 435},
             .tabIndex = 7,
             .visible = false,
             .enabled = false},
            {.name = "Frame1", .kind = Kind::Frame, .rect = {3480, 60, 2655, 2115}, .tabIndex = 8},
            {.name = "Image1",
             .kind = Kind::Image,
             .container = "Frame1",
             .rect = {180, 240, 2340, 1770},
             .toolTip = LogoToolTip,
             .help = LogoHelp},
            {.name = "Label8", .kind = Kind::Label, .rect = {120, 0, 3255, 735}, .font = typewriterFont, .alignment = forms::Align::Centre},
            {.name = "Label7", .kind = Kind::Label, .caption = "Video", .rect = {660, 420, 1095, 375}, .visible = false, .font = wordsFont},
            {.name = "Label9",
             .kind = Kind::Label,
             .caption = "Screensaver",
             .rect = {1380, 420, 1995, 375},
             .visible = false,
             .font = wordsFont},
            {.name = "lblTheProgrammer", .kind = Kind::Label, .rect = {6120, 2160, 195, 195}},
            {.name = "tmrScroll", .kind = Kind::Timer, .enabled = false, .interval = 125},
            {.name = "tmrScrollTheTitleBar", .kind = Kind::Timer, .enabled = false, .interval = 150},
        },
        .defaultButton = "Command2",
        .cancelButton = "Command3",
    };
    return form;
}

// Order matters: the form is tracked, then its controls are looked up and wired, and only then is
// Form_Load run, so Form_Load can rely on every pointer and handler.
frmAbout640x480::frmAbout640x480() : forms::Dialog(design())
{
    forms::track(this);
    bindControls();
    forms::handle(this, [this] { Form_Load(); });
}

// Clears the shared pointer only while it still names this form, so deleting an older form cannot
// clear a newer launcher.
frmAbout640x480::~frmAbout640x480()
{
    if (g_instance == this)
        g_instance = nullptr;
}

// Each pointer is looked up by its name in the design table.
void frmAbout640x480::bindControls()
{
    using forms::control;
    optVideo = control<QRadioButton>(this, "optVideo");
    optGraphics = control<QRadioButton>(this, "optGraphics");
    optGraphics2 = control<QRadioButton>(this, "optGraphics2");
    optGraphics3 = control<QRadioButton>(this, "optGraphics3");
    Command1 = control<QPushButton>(this, "Command1");
    Command2 = control<QPushButton>(this, "Command2");
    Command3 = control<QPushButton>(this, "Command3");
    Image1 = control<QLabel>(this, "Image1");
    Label7 = control<QLabel>(this, "Label7");
    Label8 = control<QLabel>(this, "Label8");
    Label9 = control<QLabel>(this, "Label9");
    lblTheProgrammer = control<QLabel>(this, "lblTheProgrammer");
    tmrScroll = control<FormTimer>(this, "tmrScroll");
    tmrScrollTheTitleBar = control<FormTimer>(this, "tmrScrollTheTitleBar");
    mnuCreateDesktopShortcut = control<QAction>(this, "mnuCreateDesktopShortcut");
    mnuExit = control<QAction>(this, "mnuExit");
    mnuAdvancedCopyUtility = control<QAction>(this, "mnuAdvancedCopyUtility");
    mnuCopyUtility = control<QAction>(this, "mnuCopyUtility");
    mnuWindowsExplorer = control<QAction>(this, "mnuWindowsExplorer");
    mnuHelpDocument = control<QAction>(this, "mnuHelpDocument");
    mnuRepairVideoPlayer = control<QAction>(this, "mnuRepairVideoPlayer");
    mnuProgramCopyright = control<QAction>(this, "mnuProgramCopyright");

    setWindowIcon(art::windowIcon());
    // Design state: video mode selected, before any handler is connected.
    optVideo->setChecked(true);
    // The options are drawn on the upper part of the configure button; its
    // caption sits in the part below them, and their marks fit their height.
    Command2->setStyleSheet(QStringLiteral("QPushButton { padding-top: %1px; }").arg(optVideo->height()));
    for (QRadioButton *option : {optVideo, optGraphics, optGraphics2, optGraphics3}) {
        // Each indicator is one pixel shorter than its option, so a 13-pixel option gets a
        // 12-pixel mark.
        const int mark = option->height() - 1;
        option->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: %1px; height: %1px; }").arg(mark));
    }
    // Puts the logo picture into Image1.
    showLogo(Image1, forms::Kind::Image);
    Label8->setWordWrap(true);

    forms::on(tmrScroll, &FormTimer::timer, this, [this] { tmrScroll_Timer(); });
    forms::on(tmrScrollTheTitleBar, &FormTimer::timer, this, [this] { tmrScrollTheTitleBar_Timer(); });
    // Selecting an option raises its Click, whoever selects it; deselecting raises nothing.
    const auto onSelected = [this](QRadioButton *option, void (frmAbout640x480::*click)()) {
        // toggled fires for both selecting and deselecting, so only the newly selected option's
        // Click runs when the choice changes.
        forms::on(option, &QRadioButton::toggled, this, [this, click](bool selected) {
            if (selected)
                (this->*click)();
        });
    };
    onSelected(optVideo, &frmAbout640x480::optVideo_Click);
    onSelected(optGraphics, &frmAbout640x480::optGraphics_Click);
    onSelected(optGraphics2, &frmAbout640x480::optGraphics2_Click);
    onSelected(optGraphics3, &frmAbout640x480::optGraphics3_Click);
    forms::on(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    forms::on(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // ControlClicks supplies click and double-click signals for labels, which have none of their
    // own.
    forms::on(forms::ControlClicks::of(Image1), &forms::ControlClicks::click, this, [this] { Image1_Click(); });
    forms::on(forms::ControlClicks::of(lblTheProgrammer), &forms::ControlClicks::dblClick, this,
              [this] { lblTheProgrammer_DblClick(); });
    forms::on(mnuCreateDesktopShortcut, &QAction::triggered, this, [this] { mnuCreateDesktopShortcut_Click(); });
    forms::on(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    forms::on(mnuAdvancedCopyUtility, &QAction::triggered, this, [this] { mnuAdvancedCopyUtility_Click(); });
    forms::on(mnuCopyUtility, &QAction::triggered, this, [this] { mnuCopyUtility_Click(); });
    forms::on(mnuWindowsExplorer, &QAction::triggered, this, [this] { mnuWindowsExplorer_Click(); });
    forms::on(mnuHelpDocument, &QAction::triggered, this, [this] { mnuHelpDocument_Click(); });
    forms::on(mnuRepairVideoPlayer, &QAction::triggered, this, [this] { mnuRepairVideoPlayer_Click(); });
    forms::on(mnuProgramCopyright, &QAction::triggered, this, [this] { mnuProgramCopyright_Click(); });
}

void frmAbout640x480::Form_Load()
{
    // Each load starts rotating from the plain title.
    setWindowTitle(titleText());
    // A stored value that is no Boolean leaves the design state: the title
    // stays put, the option keeps its state.
    rt::ignoreErrors([this] {
        // If this read throws, the timer keeps its disabled design state.
        tmrScrollTheTitleBar->setEnabled(settings::readBoolean(settings::ScrollTheTitleBar, settings::Reader::Launcher));
    });
    // The layout is settled first, so the form is centred at its final size.
    layout()->activate();
    rt::centreOnScreen(this);

    const std::pair<QRadioButton *, const settings::Key *> modes[] = {
        {optVideo, &settings::VideoPref},
        {optGraphics, &settings::GraphicsPref},
        {optGraphics2, &settings::GraphicsPref2},
        {optGraphics3, &settings::GraphicsPref3},
    };
    for (const auto &[option, key] : modes) {
        rt::ignoreErrors([option, key] {
            // The default is the option's current state, so a missing key changes nothing. If
            // setOption changes the selection, that option's Click runs and writes all four keys.
            // A value that cannot be read as a Boolean is skipped, and the loop goes on with the
            // next key.
            const QString stored = settings::readText(*key, booleanText(option->isChecked()));
            forms::setOption(option, settings::toBoolean(*key, stored));
        });
    }

    // The typewriter restarts from its first letter on every load.
    m_typewriterPosition = 0;
    tmrScroll->setEnabled(true);
    m_typewriterText = TypewriterText;
}

// With 16 letters, ticks 1 to 16 each add the letter at position − 1. On tick 17 the position
// passes the length, so the timer stops and both word labels appear; mid(16, 1) is empty, so
// nothing more is added.
void frmAbout640x480::tmrScroll_Timer()
{
    ++m_typewriterPosition;
    if (m_typewriterPosition > m_typewriterText.size()) {
        tmrScroll->setEnabled(false);
        Label7->show();
        Label9->show();
    }
    Label8->setText(Label8->text() + m_typewriterText.mid(m_typewriterPosition - 1, 1));
}

void frmAbout640x480::tmrScrollTheTitleBar_Timer()
{
    QString caption = windowTitle();
    // Each tick rotates the title as it currently stands, so every step builds on the one before.
    setWindowTitle(launcher::RotateText(caption));
}

void frmAbout640x480::showConfigureButton(const QString &caption, bool enabled)
{
    Command2->setEnabled(enabled);
    Command2->setText(caption);
}

// Writes each key, in the given order, with its option's state; a key that is none of the first
// three maps to optGraphics3. The callers differ only in this order.
void frmAbout640x480::writeModeKeys(std::initializer_list<const settings::Key *> order)
{
    for (const settings::Key *key : order) {
        QRadioButton *option = key == &settings::VideoPref       ? optVideo
                               : key == &settings::GraphicsPref  ? optGraphics
                               : key == &settings::GraphicsPref2 ? optGraphics2
                                                                 : optGraphics3;
        settings::writeBoolean(*key, option->isChecked());
    }
}

void frmAbout640x480::optVideo_Click()
{
    showConfigureButton(QStringLiteral("Configur&e Video"), true);
    writeModeKeys({&settings::VideoPref, &settings::GraphicsPref, &settings::GraphicsPref2, &settings::GraphicsPref3});
}

void frmAbout640x480::optGraphics_Click()
{
    showConfigureButton(QStringLiteral("Configur&e Slide Show"), true);
    // The only caller that writes GraphicsPref before VideoPref.
    writeModeKeys({&settings::GraphicsPref, &settings::VideoPref, &settings::GraphicsPref2, &settings::GraphicsPref3});
}

void frmAbout640x480::optGraphics2_Click()
{
    showConfigureButton(QStringLiteral("Configur&e Floating Pictures"), true);
    writeModeKeys({&settings::VideoPref, &settings::GraphicsPref, &settings::GraphicsPref2, &settings::GraphicsPref3});
}

void frmAbout640x480::optGraphics3_Click()
{
    // The configure button is disabled for this mode.
    showConfigureButton(QStringLiteral("No configuration available"), false);
    writeModeKeys({&settings::VideoPref, &settings::GraphicsPref, &settings::GraphicsPref2, &settings::GraphicsPref3});
}

// In video mode the launcher unloads and then the settings dialog opens, each as its own step. In
// the third graphics mode it only unloads, and with either other option nothing happens.
void frmAbout640x480::Command2_Click()
{
    if (optVideo->isChecked()) {
        rt::ignoreErrorsStepByStep({[] { unload(); }, [] { showConfigureDialog(); }});
    } else if (optGraphics3->isChecked()) {
        rt::ignoreErrors([] { unload(); });
    }
}

void frmAbout640x480::Command1_Click()
{
    unload();
}

// Reached by the Close and Exit paths through mnuExit_Click as well.
void frmAbout640x480::Command3_Click()
{
    unload();
}

void frmAbout640x480::mnuExit_Click()
{
    Command3_Click();
}

// The close is always accepted. Unloading runs only while this is still the registered launcher,
// so closing an already unloaded form cannot unload a newer one.
void frmAbout640x480::closeEvent(QCloseEvent *event)
{
    event->accept();
    forms::handle(this, [this] {
        if (g_instance == this)
            unload();
    });
}

void frmAbout640x480::mnuCreateDesktopShortcut_Click()
{
    setCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the shortcut call, which may take a while.
    QCoreApplication::processEvents();
    // Whether the shortcut could be made is not reported.
    shell::createDesktopShortcut(shell::desktopFolder(),
                                 {.name = program::ProductName,
                                  .program = QCoreApplication::applicationFilePath(),
                                  .arguments = {QStringLiteral("/S")},
                                  .icon = GetWindows() + ShortcutIconName});
    unsetCursor();
}

void frmAbout640x480::mnuWindowsExplorer_Click()
{
    // If no file manager opens the home folder, a message says so; errors from either step are
    // ignored.
    rt::ignoreErrors([this] {
        if (!shell::openInFileManager(QDir::homePath()))
            rt::msgBox(NoFileManagerText, rt::MsgBoxOkOnly, QString(), this);
    });
}

void frmAbout640x480::mnuHelpDocument_Click()
{
    rt::msgBox(helpText(), rt::MsgBoxInformation, rt::SoftwareTitle, this);
}

void frmAbout640x480::mnuProgramCopyright_Click()
{
    // The launcher is gone before the credits form opens.
    unload();
    frmCredits::showForm();
}

void frmAbout640x480::Image1_Click()
{
    frmURLACTION::showForm();
}

void frmAbout640x480::lblTheProgrammer_DblClick()
{
    rt::msgBox(maker::CreditsText, rt::MsgBoxInformation, maker::CreditsTitle, this);
}

void frmAbout640x480::mnuAdvancedCopyUtility_Click()
{
    // This entry leads to showCopyUtility, while mnuCopyUtility below leads to
    // showDragCopyUtility.
    unload();
    showCopyUtility();
}

void frmAbout640x480::mnuCopyUtility_Click()
{
    unload();
    showDragCopyUtility();
}

void frmAbout640x480::mnuRepairVideoPlayer_Click()
{
    // Anything but Yes leaves everything as it is.
    if (rt::msgBox(RepairQuestion, rt::MsgBoxYesNo | rt::MsgBoxQuestion, RepairTitle, this) != rt::MsgBoxYes)
        return;
    const QString repair = GetWindows() + RepairProgram;
    // A repair program that is there but cannot be started is reported as
    // one that is not there.
    if (FileExists(repair) && shell::startProgram(repair)) {
        unload();
        return;
    }
    rt::msgBox(RepairNotFoundText, rt::MsgBoxInformation, RepairNotFoundTitle, this);
}
