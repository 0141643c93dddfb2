/*
 * Builds the five-step copy dialog from a static design table, looks up its named controls and
 * wires each to a handler. The steps advance by enabling and disabling controls. Copy_Click checks
 * both paths, and CopyFile refuses a copy onto itself and asks before overwriting before it starts
 * the CopyJob. Progress goes straight to the bar, and afterCopy restores the buttons saved by
 * setStepsWaiting and reports the outcome. Every way out goes through unload, which runs only
 * once, cancels a running copy, clears the installed flag and schedules the window's deletion.
 */
#include "copy/frmcopyfile.h"

#include "copy/copyforms.h"
#include "copy/copyjob.h"
#include "copy/copytexts.h"
#include "platform/core/paths.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString Caption = QStringLiteral("Standard Video File Copy Utility");

// Alternating description and pattern fields separated by '|', with ';' between the patterns of
// one entry; the last entry matches every file.
const QString FileFilter = QStringLiteral(
    "All Compatible Video File Types (*.mpg;*.mpv;*.mpeg;*.avi;*.vid;*.mpe;*.wmv)|*.mpg;*.mpv;*.mpeg;*.avi;*.vid;*.mpe;*.wmv|"
    "MPG Videos (*.mpg)|*.mpg|MPV Videos (*.mpv)|*.mpv|AVI Videos (*.avi)|*.avi|MPEG Videos (*.mpeg)|*.mpeg|"
    "VID Videos (*.vid)|*.vid|MPE Videos (*.mpe)|*.mpe|WMV Videos (*.wmv)|*.wmv|All Files (*.*)|*.*");

const QString NoSourceText = QStringLiteral(
    "You must specify a file and path in the text box provided, or Browse...  to the file to be copied.");
const QString NoDestinationText = QStringLiteral(
    "You must specify a destination path in the text box provided, or Browse...  to the destination folder.");
const QString OverwriteText = QStringLiteral("File already exists. Do you want to overwrite it?");

// These help texts reach their controls through the design table's help fields.
const QString BrowsefileHelp = QStringLiteral(
    "Click this button and 'drill' to the CD ROM drive or any other drive that has the video file you wish to "
    "copy.  After the screen appears, click the 'Look in:' drop-down list box to select the CD-ROM drive or any "
    "other drive you wish to use as the source drive.  The contents of that drive will be shown in the window "
    "below the 'Look in:' drop-down list box.  Click the filename to make it highlighted and then the Open button "
    "to place it in the Source text box.");
const QString FilelabelHelp = QStringLiteral(
    "This text box shows the path for the file that is to be copied and the only way to place text in it is to "
    "click the Browse... button to the right and 'drill' to the file you wish to copy.");
const QString BrowsedestinationHelp = QStringLiteral(
    "Once the Source filename has been drilled to and placed into the Source text box, this button will become "
    "enabled.  Clicking this button will show a small window where you can choose the folder (some still call it "
    "a directory)where you want the video file to be copied.  To expand a drive and see the list of folders on "
    "it, click the '+' sign next to the desired drive.");
const QString DestinationlabelHelp = QStringLiteral(
    "This text box shows the destination path for the file that is to be copied and the only way to place text "
    "in it is to click the Browse... button to the right and 'drill' to the folder that you wish the file to be "
    "copied into.");
const QString CopyHelp = QStringLiteral(
    "Once the file to be copied has been chosen using the Browse button at the top and the folder where the file "
    "is to be copied to using the bottom Browse button has been chosen, then this button will become enabled.  "
    "Clicking it will start the copy process.  This program can be used to copy video files from the "
    "installation CD or from any other CD that contains MPEG video files or AVI video files from the CD to the "
    "hard drive.");
const QString ChkDefaultMovieHelp = QStringLiteral(
    "After the copy process has finished, this check box will become enabled.  If you want the movie just copied "
    "to be the movie to be used in this program, just click the check box to place a check mark in it and then "
    "click the Finished button.");
const QString CmdFinishedHelp = QStringLiteral(
    "This button not only closes this window but if the check box is checked will set the movie that was copied "
    "as the default movie to be used in the video portion of the program.");
const QString CmdCancelHelp = QStringLiteral("This button or the black X in the top right corner closes this window.");
const QString ProgressBarHelp = QStringLiteral(
    "This progress bar shows the relative speed of the copying process and proportionally how much has been "
    "completed.  If you are copying a small file, it might appear that the copy process is proceeding "
    "rapidly,(depending on the speed of your system hardware), while it is normal for a large file to appear to "
    "be progressing slowly.");

} // namespace

const forms::Design &frmCopyFile::design()
{
    using forms::Kind;
    // Built once on first call and shared by every window. A control with a container is placed
    // inside the frame of that name, and the controls disabled here are the later steps, which the
    // handlers enable in turn.
    static const forms::Design form{
        .name = "frmCopyFile",
        .caption = Caption,
        .width = 9675,
        .height = 4755,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = "MS Sans Serif", .size = 8.25},
        .menus = {{.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuExit", .caption = "E&xit"}}}},
        .controls = {
            {.name = "Label1",
             .kind = Kind::Label,
             .caption = "Use this utility program to copy MPEG (*.mpg) video files from the CD-ROM to the hard "
                        "drive one at a time.",
             .rect = {120, 120, 9135, 255},
             .tabIndex = 0},
            {.name = "Frame", .kind = Kind::Frame, .rect = {120, 360, 9435, 4215}, .tabIndex = 1},
            {.name = "Frame1", .kind = Kind::Frame, .container = "Frame", .caption = "1st", .rect = {120, 180, 4515, 1455}, .tabIndex = 2},
            {.name = "Browsefile",
             .kind = Kind::CommandButton,
             .container = "Frame1",
             .caption = " &Browse to CD-ROM drive and select video to copy.",
             .rect = {120, 300, 4275, 375},
             .tabIndex = 3,
             .help = BrowsefileHelp},
            {.name = "Filelabel",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "CD-ROM Source File is:",
             .rect = {120, 780, 1875, 255},
             .tabIndex = 4,
             .help = FilelabelHelp},
            {.name = "Filepath", .kind = Kind::TextBox, .container = "Frame1", .rect = {120, 1020, 4275, 285}, .tabIndex = 5, .enabled = false},
            {.name = "Frame2", .kind = Kind::Frame, .container = "Frame", .caption = "2nd", .rect = {120, 1740, 4515, 1455}, .tabIndex = 6},
            {.name = "Browsedestination",
             .kind = Kind::CommandButton,
             .container = "Frame2",
             .caption = "Bro&wse to the folder in which to copy the video.",
             .rect = {120, 300, 4275, 375},
             .tabIndex = 7,
             .enabled = false,
             .help = BrowsedestinationHelp},
            {.name = "Destinationlabel",
             .kind = Kind::Label,
             .container = "Frame2",
             .caption = "Hard Drive Destination Folder is:",
             .rect = {120, 780, 3255, 255},
             .tabIndex = 8,
             .help = DestinationlabelHelp},
            {.name = "Destinationpath", .kind = Kind::TextBox, .container = "Frame2", .rect = {120, 1020, 4275, 285}, .tabIndex = 9, .enabled = false},
            {.name = "Frame3", .kind = Kind::Frame, .container = "Frame", .caption = "3rd", .rect = {4800, 180, 4515, 975}, .tabIndex = 10},
            {.name = "Copy",
             .kind = Kind::CommandButton,
             .container = "Frame3",
             .caption = "Click here to Copy the video&file from Source to Destination",
             .rect = {120, 300, 4275, 555},
             .tabIndex = 11,
             .enabled = false,
             .help = CopyHelp},
            {.name = "Frame4", .kind = Kind::Frame, .container = "Frame", .caption = "4th - If you wish...", .rect = {4800, 1320, 4515, 855}, .tabIndex = 12},
            {.name = "chkDefaultMovie",
             .kind = Kind::CheckBox,
             .container = "Frame4",
             .caption = "Check here to make video the default movie for the screensaver, then click Finished, or go "
                        "back to Step 1 to copy another video..",
             .rect = {120, 240, 4275, 555},
             .tabIndex = 13,
             .enabled = false,
             .help = ChkDefaultMovieHelp},
            {.name = "Frame5",
             .kind = Kind::Frame,
             .container = "Frame",
             .caption = "5th - Go back to 1st step to copy another video or,",
             .rect = {4800, 2340, 4515, 855},
             .tabIndex = 14},
            {.name = "cmdFinished",
             .kind = Kind::CommandButton,
             .container = "Frame5",
             .caption = "Click Here If Fi&nished.",
             .rect = {120, 360, 3135, 375},
             .tabIndex = 15,
             .enabled = false,
             .help = CmdFinishedHelp},
            {.name = "cmdCancel",
             .kind = Kind::CommandButton,
             .container = "Frame5",
             .caption = "&Cancel",
             .rect = {3360, 360, 1035, 375},
             .tabIndex = 16,
             .help = CmdCancelHelp},
            {.name = "Frame6", .kind = Kind::Frame, .container = "Frame", .caption = "Percent Complete", .rect = {120, 3360, 9195, 735}, .tabIndex = 17},
            {.name = "ProgressBar",
             .kind = Kind::ProgressBar,
             .container = "Frame6",
             .rect = {120, 240, 8955, 375},
             .tabIndex = 18,
             .help = ProgressBarHelp},
        },
    };
    return form;
}

frmCopyFile::frmCopyFile()
    : forms::Dialog(design())
{
    // Controls are bound before Form_Load is handled, so its work and every handler find the
    // pointers set.
    forms::track(this);
    bindControls();
    forms::handle(this, [this] { Form_Load(); });
}

frmCopyFile::~frmCopyFile() = default;

void frmCopyFile::bindControls()
{
    using forms::control;
    // Each name must match the design table exactly, since the lookup goes by that name.
    Browsefile = control<QPushButton>(this, "Browsefile");
    Filepath = control<QLineEdit>(this, "Filepath");
    Browsedestination = control<QPushButton>(this, "Browsedestination");
    Destinationpath = control<QLineEdit>(this, "Destinationpath");
    Copy = control<QPushButton>(this, "Copy");
    chkDefaultMovie = control<QCheckBox>(this, "chkDefaultMovie");
    cmdFinished = control<QPushButton>(this, "cmdFinished");
    cmdCancel = control<QPushButton>(this, "cmdCancel");
    ProgressBar = control<QProgressBar>(this, "ProgressBar");
    mnuExit = control<QAction>(this, "mnuExit");
    // Runs after lookup so the captions are measured at their design sizes.
    copyforms::wrapCaptions(this);

    // The range 0 to 100 matches the percentages CopyJob emits.
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    // The paths are filled only by the dialogs.
    Filepath->setReadOnly(true);
    Destinationpath->setReadOnly(true);

    // Parented to the window, so it is destroyed with it, and its destructor stops and waits for a
    // copy still running.
    m_job = new CopyJob(this);
    // progress is emitted on the copy thread, so this automatic connection queues setValue onto
    // the window's thread.
    connect(m_job, &CopyJob::progress, ProgressBar, &QProgressBar::setValue);
    forms::on(m_job, &CopyJob::finished, this, [this](const copylogic::CopyOutcome &o) { afterCopy(o); });

    forms::on(Browsefile, &QPushButton::clicked, this, [this] { Browsefile_Click(); });
    // Fires for every change to the text, so any source path put in by step 1 enables step 2.
    forms::on(Filepath, &QLineEdit::textChanged, this, [this] { Filepath_Change(); });
    forms::on(Browsedestination, &QPushButton::clicked, this, [this] { Browsedestination_Click(); });
    forms::on(Copy, &QPushButton::clicked, this, [this] { Copy_Click(); });
    forms::on(cmdFinished, &QPushButton::clicked, this, [this] { cmdFinished_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Exit from the menu acts exactly like Cancel, so it also returns to the launcher.
    forms::on(mnuExit, &QAction::triggered, this, [this] { cmdCancel_Click(); });
}

void frmCopyFile::Form_Load()
{
    // The installed flag set here is written back to false by unload.
    rt::centreOnScreen(this);
    settings::writeBoolean(settings::AlreadyInstalledOnce, true);
}

bool frmCopyFile::copying() const
{
    return m_job->isRunning();
}

// Step 1: choose the source.
void frmCopyFile::Browsefile_Click()
{
    // Restarting step 1 disables step 4 and clears both paths, so a destination built for an
    // earlier source is never reused.
    chkDefaultMovie->setEnabled(false);
    cmdCancel->setEnabled(true);
    Destinationpath->clear();
    Filepath->clear();
    rt::FileOpenRequest request;
    request.title = QStringLiteral("Browse for MPEG video file to copy...");
    request.filter = FileFilter;
    request.filterIndex = 1;
    request.initialFolder = settings::readText(settings::PathToLastDirectory, settings::Reader::CopyUtility);
    Filepath->setText(rt::showFileOpen(request, this));
}

void frmCopyFile::Filepath_Change()
{
    Browsedestination->setEnabled(true);
}

// Step 2: choose the destination folder.
void frmCopyFile::Browsedestination_Click()
{
    cmdCancel->setEnabled(true);
    const QString folder = rt::browseForFolder(QStringLiteral("Browse for destination..."), this);
    // A cancelled browser gives no folder, and so no destination.
    if (folder.isEmpty()) {
        Copy->setEnabled(false);
        Destinationpath->clear();
    } else {
        // The destination is the chosen folder joined with the source's file name, so choosing
        // /media for /cd/clip.mpg targets clip.mpg inside /media.
        Destinationpath->setText(copylogic::joinPath(folder, copylogic::ExtractName(Filepath->text())));
    }
    // Copy is enabled only with a destination present.
    Copy->setEnabled(!Destinationpath->text().isEmpty());
}

// Step 3: copy.
void frmCopyFile::Copy_Click()
{
    // Once both paths are set, Cancel stays disabled through the copy and after it, until step 1
    // or 2 or a declined overwrite enables it again.
    cmdCancel->setEnabled(Filepath->text().isEmpty() || Destinationpath->text().isEmpty());
    rt::ignoreErrorsStepByStep({[this] {
        if (Filepath->text().isEmpty()) {
            rt::msgBox(NoSourceText, rt::MsgBoxInformation, copytexts::Title, this);
            // The source browser reopens right after the message instead of leaving the user to
            // find it.
            rt::ignoreErrors([this] { Browsefile_Click(); });
            cmdFinished->setEnabled(false);
            return;
        }
        if (Destinationpath->text().isEmpty()) {
            rt::msgBox(NoDestinationText, rt::MsgBoxInformation, copytexts::Title, this);
            // Likewise for a missing destination, and step 5 stays closed in both cases.
            rt::ignoreErrors([this] { Browsedestination_Click(); });
            cmdFinished->setEnabled(false);
            return;
        }
        CopyFile(Filepath->text(), Destinationpath->text());
    }});
}

void frmCopyFile::CopyFile(const QString &source, const QString &destination)
{
    // Refused before anything else: a copy onto itself would be asked about
    // as an existing file.
    if (copylogic::sameFile(source, destination)) {
        copylogic::CopyOutcome refused;
        // A refused copy goes through afterCopy like a real one, which shows the same-file
        // message.
        refused.status = copylogic::CopyStatus::SameFile;
        afterCopy(refused);
        return;
    }
    if (FileExists(destination)) {
        const int answer = rt::msgBox(destination + QStringLiteral("\n\n") + OverwriteText,
                                      rt::MsgBoxYesNo | rt::MsgBoxQuestion, copytexts::Title, this);
        // Declining sends the user back to step 2: the destination is cleared, Copy and steps 4
        // and 5 are disabled, and Cancel is enabled.
        if (answer == rt::MsgBoxNo) {
            Destinationpath->clear();
            cmdCancel->setEnabled(true);
            Copy->setEnabled(false);
            cmdFinished->setEnabled(false);
            chkDefaultMovie->setEnabled(false);
            return;
        }
        // Yes: the old file is replaced once the copy is whole.
    }
    // Copy is among the buttons disabled here, so this window cannot start a second copy while one
    // runs.
    setStepsWaiting(true);
    m_job->start(source, destination);
}

void frmCopyFile::afterCopy(const copylogic::CopyOutcome &outcome)
{
    // A copy stopped by closing the window has nobody left to tell.
    if (m_unloaded)
        return;
    // Restored before any message box, so the saved button states return whatever the outcome.
    setStepsWaiting(false);
    switch (outcome.status) {
    case copylogic::CopyStatus::Copied:
        // A successful copy shows no message; the bar only drops back to empty.
        ProgressBar->setValue(0);
        break;
    case copylogic::CopyStatus::SameFile:
        rt::msgBox(copytexts::SameFileText, rt::MsgBoxInformation, copytexts::Title, this);
        break;
    case copylogic::CopyStatus::Failed:
    case copylogic::CopyStatus::Cancelled:
        // Failure and cancellation share one message, shown with an empty title.
        rt::msgBox(copytexts::CopyErrorText, rt::MsgBoxOkOnly, QString(), this);
        break;
    }
    // Steps 4 and 5 only for a copy that is there.
    const bool copied = outcome.copied();
    cmdFinished->setEnabled(copied);
    chkDefaultMovie->setEnabled(copied);
}

// While a copy runs, the steps wait; the window still paints and moves.
void frmCopyFile::setStepsWaiting(bool waiting)
{
    if (waiting) {
        // The old snapshot is dropped before saving a new one.
        m_enabledBeforeCopy.clear();
        // Read and written through the "enabled" property so the menu action and the buttons are
        // handled alike.
        for (QObject *o : std::initializer_list<QObject *>{Browsefile, Browsedestination, Copy, mnuExit}) {
            const bool enabled = o->property("enabled").toBool();
            m_enabledBeforeCopy.append({o, enabled});
            // Each saved state is restored later instead of enabling everything, because a button
            // disabled before the copy must stay disabled.
            o->setProperty("enabled", false);
        }
        // Steps 4 and 5 are not saved; afterCopy sets them from the outcome instead.
        cmdFinished->setEnabled(false);
        chkDefaultMovie->setEnabled(false);
        return;
    }
    for (const auto &[o, enabled] : std::as_const(m_enabledBeforeCopy))
        o->setProperty("enabled", enabled);
    // Clearing after the restore makes a second restore do nothing.
    m_enabledBeforeCopy.clear();
}

// Step 5: finish.
void frmCopyFile::cmdFinished_Click()
{
    // A box that step 1 has disabled again no longer speaks for a copy.
    if (chkDefaultMovie->isChecked() && chkDefaultMovie->isEnabled())
        settings::writeText(settings::VideoFile, Destinationpath->text());
    unload(true);
}

void frmCopyFile::cmdCancel_Click()
{
    unload(true);
}

void frmCopyFile::closeEvent(QCloseEvent *event)
{
    // The close box closes without showing the launcher.
    event->accept();
    forms::handle(this, [this] { unload(false); });
}

void frmCopyFile::unload(bool toLauncher)
{
    // Cancel, Exit, Finished and the close box can each reach here; the flag makes only the first
    // call hide the window, show the launcher and schedule deletion.
    if (m_unloaded)
        return;
    m_unloaded = true;
    hide();
    // A copy still running stops; what it wrote goes with it.
    m_job->cancel();
    // Errors are ignored so a failed settings write cannot stop the unload.
    rt::ignoreErrors([] { settings::writeBoolean(settings::AlreadyInstalledOnce, false); });
    // Deletion is deferred rather than done here, because unload is called from this window's own
    // click handlers and close event.
    forms::deleteWhenIdle(this);
    if (toLauncher)
        copyforms::showLauncher();
}
