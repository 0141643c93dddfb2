#include "copy/frmdrag.h"

#include "copy/copyforms.h"
#include "copy/copyjob.h"
#include "copy/copypictures.h"
#include "copy/copytexts.h"
#include "copy/droprules.h"
#include "copy/frmcopying.h"
#include "copy/trash.h"
#include "platform/dialogs.h"
#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/forms.h"
#include "platform/formtimer.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString Caption = QStringLiteral("'DRAG-N-DROP' MPEG VIDEO - CD ROM to HARD DRIVE - FILE COPY UTILITY");
const QString DragFormat = QStringLiteral("application/x-quorlix-drag-control");

// Centred for the size it was drawn at, then grown to the size it shows.
constexpr double DrawnWidth = 9120;
constexpr double DrawnHeight = 5595;

const QString NotReadyText = QStringLiteral("Drive not ready. Please insert disk in drive.");
const QString ApplicationErrorText = QStringLiteral("Application error.");
const QString UnableToCopyText = QStringLiteral(
    "Unable to copy file to this drive or folder. Please choose another destination.");
const QString NewFolderPrompt = QStringLiteral("Type a name for the new directory.");
const QString FolderExistsText = QStringLiteral(
    "The folder already exists. Please choose another folder name or another destination for the folder.");
const QString FolderFailedText = QStringLiteral(
    "Unable to create this folder. Please choose another folder name or another destination for the folder.");

const forms::Font FrameText{.name = "MS Sans Serif", .size = 8.25};

} // namespace

const forms::Design &frmDrag::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmDrag",
        .caption = Caption,
        .width = 9210,
        .height = 6200,
        .sizeRule = forms::SizeRule::WholeWindow,
        .border = forms::Border::FixedDialog,
        .font = {.name = "MS Sans Serif", .size = 8.25, .bold = true},
        .menus = {{.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuClose", .caption = "&Close"}}},
                  {.name = "mnuAdvanced",
                   .caption = "&Advanced Copy Utility",
                   .visible = false,
                   .enabled = false,
                   .children = {{.name = "mnuAdvancedCopyUtility", .caption = "A&dvanced Copy Utility"}}}},
        .controls = {
            {.name = "Label8",
             .kind = Kind::Label,
             .caption = "This utility may be used to copy the MPEG (.mpg) video files from the CD-ROM to the hard "
                        "drive one at a time.",
             .rect = {240, 60, 8475, 495},
             .tabIndex = 0,
             .font = {.name = "MS Sans Serif", .size = 9.75, .bold = true},
             .toolTip = "This program will only show MPEG (*.mpg) video files in the File List Boxes."},
            {.name = "Frame1", .kind = Kind::Frame, .caption = "Step One", .rect = {120, 660, 2835, 1095}, .tabIndex = 1},
            {.name = "Label1",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "Locate CD-ROM with MPEG Video(s)",
             .rect = {120, 240, 2655, 255},
             .tabIndex = 2,
             .font = FrameText,
             .toolTip = "Insert CD-ROM containing MPEG files and click the drop-down list to select the CD drive."},
            {.name = "drvlstDriveListBox1", .kind = Kind::DriveListBox, .container = "Frame1", .rect = {120, 600, 2595, 315}, .tabIndex = 3, .font = FrameText},
            {.name = "Frame2", .kind = Kind::Frame, .caption = "Step Two", .rect = {120, 1920, 2835, 1515}, .tabIndex = 4},
            {.name = "Label2",
             .kind = Kind::Label,
             .container = "Frame2",
             .caption = "If necessary, locate containing folder",
             .rect = {120, 240, 2595, 255},
             .tabIndex = 5,
             .font = FrameText,
             .toolTip = "If the MPEG files are not on the root directory, double click the folders to \"drill\" to "
                        "the correct folder."},
            {.name = "dirlistDirectoryList1", .kind = Kind::DirListBox, .container = "Frame2", .rect = {120, 540, 2595, 765}, .tabIndex = 6, .font = FrameText},
            {.name = "Frame3", .kind = Kind::Frame, .caption = "Step Three", .rect = {120, 3600, 2835, 1695}, .tabIndex = 7},
            {.name = "Label4",
             .kind = Kind::Label,
             .container = "Frame3",
             .caption = "After MPEG files are listed below, go to Step Four",
             .rect = {120, 240, 2595, 435},
             .tabIndex = 8,
             .font = FrameText,
             .toolTip = "If any MPEG video files exist in the open-highlighted folder in Step Two, they will be "
                        "listed here."},
            {.name = "filistFileListBox1", .kind = Kind::FileListBox, .container = "Frame3", .rect = {120, 660, 2595, 870}, .tabIndex = 9, .font = FrameText},
            {.name = "Frame4", .kind = Kind::Frame, .caption = "Step Four", .rect = {3120, 660, 2835, 1095}, .tabIndex = 10},
            {.name = "Label5",
             .kind = Kind::Label,
             .container = "Frame4",
             .caption = "Select the destination drive.",
             .rect = {120, 240, 2415, 255},
             .tabIndex = 11,
             .font = FrameText,
             .toolTip = "Select the destination drive from this drop-down list box."},
            {.name = "drvlstDriveListBox2", .kind = Kind::DriveListBox, .container = "Frame4", .rect = {120, 600, 2595, 315}, .tabIndex = 12, .font = FrameText},
            {.name = "Frame5", .kind = Kind::Frame, .caption = "Step Five", .rect = {3120, 1920, 2835, 1515}, .tabIndex = 13},
            {.name = "Label6",
             .kind = Kind::Label,
             .container = "Frame5",
             .caption = "Select the destination folder",
             .rect = {120, 240, 1995, 255},
             .tabIndex = 14,
             .font = FrameText,
             .toolTip = "Double click on the C:\\ at the top of this Directory List Box to get to the root "
                        "directory, if necessary."},
            {.name = "Command3",
             .kind = Kind::CommandButton,
             .container = "Frame5",
             .caption = "Create",
             .rect = {2160, 180, 615, 315},
             .tabIndex = 15,
             .font = FrameText,
             .toolTip = "Create Folder"},
            {.name = "dirlistDirectoryList2", .kind = Kind::DirListBox, .container = "Frame5", .rect = {120, 540, 2595, 765}, .tabIndex = 16, .font = FrameText},
            {.name = "Timer1", .kind = Kind::Timer, .enabled = false, .interval = 1},
            {.name = "Frame6", .kind = Kind::Frame, .caption = "Step Six", .rect = {3120, 3600, 2835, 1695}, .tabIndex = 17},
            {.name = "Label7",
             .kind = Kind::Label,
             .container = "Frame6",
             .caption = "Drag the desired files from the File List Box in Step Three (to the left) to the "
                        "highlighted Destination Directory in Step Five (above) to copy MPEG video file to the "
                        "highlighted directory on the hard drive.",
             .rect = {120, 240, 2535, 1335},
             .tabIndex = 18,
             .font = FrameText,
             .toolTip = "The MPEG copy process begins immediately upon dropping the CD-ROM pointer icon on the "
                        "open-highlighted folder."},
            {.name = "Frame7",
             .kind = Kind::Frame,
             .caption = "MPEG videos in destination folder",
             .rect = {6120, 660, 2835, 2415},
             .tabIndex = 19,
             .toolTip = "Copied files will be listed here, after dragging files from Step Three's list box to Step "
                        "Five's listbox"},
            {.name = "filistFileListBox2", .kind = Kind::FileListBox, .container = "Frame7", .rect = {120, 240, 2595, 675}, .tabIndex = 20, .font = FrameText},
            {.name = "Label9",
             .kind = Kind::Label,
             .container = "Frame7",
             .caption = "Drag files from MPEG list above and drop on trash can to send them to the Recycle Bin.",
             .rect = {120, 1440, 1815, 855},
             .tabIndex = 21,
             .font = FrameText},
            {.name = "Image1", .kind = Kind::Image, .container = "Frame7", .rect = {2160, 1560, 480, 480}, .tabIndex = 22},
            {.name = "Frame9", .kind = Kind::Frame, .rect = {6120, 3120, 2835, 1515}, .tabIndex = 23},
            {.name = "Label3",
             .kind = Kind::Label,
             .container = "Frame9",
             .caption = "The video screensaver program will load and play much faster if MPEG (*.mpg) video files "
                        "are copied to the hard drive.  Video MPEG files may be copied or deleted at will using "
                        "this program.",
             .rect = {180, 240, 2355, 1215},
             .tabIndex = 24,
             .font = FrameText},
            {.name = "Command1", .kind = Kind::CommandButton, .caption = "&Close", .rect = {6120, 4740, 2835, 555}, .tabIndex = 25},
            {.name = "Command2",
             .kind = Kind::CommandButton,
             .caption = "&Cancel",
             .rect = {6120, 4740, 1335, 555},
             .tabIndex = 26,
             .visible = false,
             .enabled = false},
            {.name = "Label10", .kind = Kind::Label, .rect = {8880, 5280, 255, 195}, .tabIndex = 27},
        },
        .cancelButton = "Command2",
    };
    return form;
}

frmDrag::frmDrag()
    : forms::Dialog(design())
{
    forms::track(this);
    bindControls();
    forms::handle(this, [this] { Form_Load(); });
}

frmDrag::~frmDrag() = default;

void frmDrag::bindControls()
{
    using forms::control;
    Label10 = control<QLabel>(this, "Label10");
    drvlstDriveListBox1 = control<DriveListBox>(this, "drvlstDriveListBox1");
    dirlistDirectoryList1 = control<DirListBox>(this, "dirlistDirectoryList1");
    filistFileListBox1 = control<FileListBox>(this, "filistFileListBox1");
    drvlstDriveListBox2 = control<DriveListBox>(this, "drvlstDriveListBox2");
    dirlistDirectoryList2 = control<DirListBox>(this, "dirlistDirectoryList2");
    Command3 = control<QPushButton>(this, "Command3");
    Timer1 = control<FormTimer>(this, "Timer1");
    filistFileListBox2 = control<FileListBox>(this, "filistFileListBox2");
    Image1 = control<QLabel>(this, "Image1");
    Command1 = control<QPushButton>(this, "Command1");
    Command2 = control<QPushButton>(this, "Command2");
    mnuClose = control<QAction>(this, "mnuClose");
    mnuAdvancedCopyUtility = control<QAction>(this, "mnuAdvancedCopyUtility");
    copyforms::wrapCaptions(this);

    filistFileListBox1->setPattern(QStringLiteral("*.mpg"));
    filistFileListBox2->setPattern(QStringLiteral("*.mpv;*.mpg;*.avi;*.mpe;*.vid;*.wmv;*.mpeg"));
    Image1->setPixmap(copypictures::trashCan());
    Image1->setAlignment(Qt::AlignCenter);

    // Drags begin on the file lists; the destination folder and the trash take drops.
    for (FileListBox *list : {filistFileListBox1, filistFileListBox2})
        list->viewport()->installEventFilter(this);
    dirlistDirectoryList2->setAcceptDrops(true);
    dirlistDirectoryList2->viewport()->setAcceptDrops(true);
    dirlistDirectoryList2->viewport()->installEventFilter(this);
    Image1->setAcceptDrops(true);
    Image1->installEventFilter(this);
    Label10->installEventFilter(this);

    m_job = new CopyJob(this);
    forms::on(m_job, &CopyJob::finished, this, [this](const copylogic::CopyOutcome &o) { afterCopy(o); });

    forms::on(drvlstDriveListBox1, &DriveListBox::change, this, [this] { drvlstDriveListBox1_Change(); });
    forms::on(drvlstDriveListBox2, &DriveListBox::change, this, [this] { drvlstDriveListBox2_Change(); });
    forms::on(dirlistDirectoryList1, &DirListBox::change, this, [this] { dirlistDirectoryList1_Change(); });
    forms::on(dirlistDirectoryList2, &DirListBox::change, this, [this] { dirlistDirectoryList2_Change(); });
    forms::on(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    forms::on(Timer1, &FormTimer::timer, this, [this] { Timer1_Timer(); });
    forms::on(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(mnuClose, &QAction::triggered, this, [this] { Command1_Click(); });
    forms::on(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    forms::on(mnuAdvancedCopyUtility, &QAction::triggered, this, [this] { mnuAdvancedCopyUtility_Click(); });
}

void frmDrag::Form_Load()
{
    rt::ignoreErrorsStepByStep({
        [] { settings::writeBoolean(settings::AlreadyInstalledOnce, true); },
        [this] { move(rt::centredTopLeft(DrawnWidth, DrawnHeight)); },
        [this] {
            dirlistDirectoryList2->setPath(
                settings::readText(settings::PathToLastDirectoryFormDrag, settings::Reader::DragCopyUtility));
        },
        // The source starts at the program's current drive and folder.
        [this] {
            const QSignalBlocker blocker(drvlstDriveListBox1);
            drvlstDriveListBox1->setDrive(QDir::currentPath());
        },
        [this] { dirlistDirectoryList1->setPath(QDir::currentPath()); },
        [this] { filistFileListBox1->setPath(dirlistDirectoryList1->path()); },
        [this] { filistFileListBox2->setPath(dirlistDirectoryList2->path()); },
    });
}

bool frmDrag::copying() const
{
    return m_job->isRunning();
}

void frmDrag::openDrive(DriveListBox *drive, DirListBox *folder)
{
    try {
        folder->openDrive(drive->drive());
    } catch (const rt::RuntimeError &error) {
        if (error.number() == rt::ErrDeviceUnavailable) {
            rt::msgBox(NotReadyText, rt::MsgBoxExclamation, QString(), this);
            const QSignalBlocker blocker(drive);
            drive->setDrive(folder->path());
        } else {
            rt::msgBox(ApplicationErrorText, rt::MsgBoxExclamation, QString(), this);
        }
    }
}

void frmDrag::drvlstDriveListBox1_Change()
{
    openDrive(drvlstDriveListBox1, dirlistDirectoryList1);
}

void frmDrag::drvlstDriveListBox2_Change()
{
    openDrive(drvlstDriveListBox2, dirlistDirectoryList2);
}

void frmDrag::dirlistDirectoryList1_Change()
{
    filistFileListBox1->setPath(dirlistDirectoryList1->path());
}

void frmDrag::dirlistDirectoryList2_Change()
{
    filistFileListBox2->setPath(dirlistDirectoryList2->path());
}

QMimeData *frmDrag::dragData(const FileListBox *list)
{
    auto *data = new QMimeData;
    data->setData(DragFormat, QByteArray::number(QCoreApplication::applicationPid()) + ' ' + list->objectName().toLatin1());
    return data;
}

FileListBox *frmDrag::dragSource(const QMimeData *data) const
{
    if (!data || !data->hasFormat(DragFormat))
        return nullptr;
    const QList<QByteArray> parts = data->data(DragFormat).split(' ');
    if (parts.size() != 2 || parts[0] != QByteArray::number(QCoreApplication::applicationPid()))
        return nullptr;
    for (FileListBox *list : {filistFileListBox1, filistFileListBox2}) {
        if (list->objectName().toLatin1() == parts[1])
            return list;
    }
    return nullptr;
}

// A press on a file list that moves on with a button held drags the list,
// carrying the CD-ROM pointer; the drop acts on the list's selected file.
void frmDrag::beginDrag(FileListBox *list)
{
    auto *drag = new QDrag(list);
    drag->setMimeData(dragData(list));
    drag->setPixmap(copypictures::cdromPointer());
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool frmDrag::eventFilter(QObject *watched, QEvent *event)
{
    for (FileListBox *list : {filistFileListBox1, filistFileListBox2}) {
        if (watched != list->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedList = list;
            m_pressPos = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && m_pressedList == list) {
            const auto *move = static_cast<QMouseEvent *>(event);
            if (move->buttons() != Qt::NoButton
                && (move->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
                m_pressedList = nullptr;
                beginDrag(list);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressedList = nullptr;
        }
        return false;
    }

    const bool overFolder = watched == dirlistDirectoryList2->viewport();
    const bool overTrash = watched == Image1;
    if (overFolder || overTrash) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            FileListBox *source = dragSource(drag->mimeData());
            // Only a file of the destination's list may go to the trash.
            if (source && (overFolder || source == filistFileListBox2))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (FileListBox *source = dragSource(drop->mimeData())) {
                drop->acceptProposedAction();
                if (overFolder)
                    forms::handle(this, [this, source] { dirlistDirectoryList2_DragDrop(source); });
                else
                    forms::handle(this, [this, source] { Image1_DragDrop(source); });
            }
            return true;
        }
        default:
            return false;
        }
    }

    if (watched == Label10 && event->type() == QEvent::MouseButtonDblClick) {
        forms::handle(this, [this] { Label10_DblClick(); });
        return true;
    }
    return forms::Dialog::eventFilter(watched, event);
}

// Copy by dropping on the destination folder.
void frmDrag::dirlistDirectoryList2_DragDrop(FileListBox *source)
{
    if (copying())
        return;
    const copylogic::FolderDrop drop =
        copylogic::dropOnFolder(filistFileListBox2->fileName(), source->fileName(), filistFileListBox1->path(),
                                filistFileListBox1->fileName(), dirlistDirectoryList2->path());
    if (!drop.passesNameTest)
        return;
    if (!drop.copy) {
        finishDrop();
        return;
    }
    m_lastCopyDestination = drop.copy->destination;
    m_copying = new frmCopying(this);
    m_copying->showAndPaint();
    m_job->start(drop.copy->source, drop.copy->destination);
}

void frmDrag::afterCopy(const copylogic::CopyOutcome &outcome)
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    switch (outcome.status) {
    case copylogic::CopyStatus::Copied:
        finishDrop();
        return;
    case copylogic::CopyStatus::SameFile:
        rt::msgBox(copytexts::SameFileText, rt::MsgBoxInformation, copytexts::Title, this);
        break;
    case copylogic::CopyStatus::Failed:
    case copylogic::CopyStatus::Cancelled:
        switch (outcome.errorNumber) {
        case rt::ErrPermissionDenied:
        case rt::ErrPathFileAccess:
        case rt::ErrPathNotFound:
            rt::msgBox(UnableToCopyText, rt::MsgBoxInformation, copytexts::Title, this);
            break;
        default:
            rt::msgBox(copytexts::CopyErrorText + QStringLiteral("\n\n") + rt::errorText(outcome.errorNumber),
                       rt::MsgBoxInformation, copytexts::Title, this);
            break;
        }
        break;
    }
    delete m_copying.data();
}

// The end of a drop that passed the name test: the destination's list shows
// the copy, and the last copy made here is remembered.
void frmDrag::finishDrop()
{
    filistFileListBox2->refresh();
    settings::writeText(settings::PathToLastDirectory, m_lastCopyDestination);
    delete m_copying.data();
}

// Delete by dropping on the trash.
void frmDrag::Image1_DragDrop(FileListBox *source)
{
    if (copying() || source != filistFileListBox2)
        return;
    const QString name = filistFileListBox2->fileName();
    if (const auto path = copylogic::trashForDrop(true, filistFileListBox2->path(), name)) {
        const int answer = rt::msgBox(QStringLiteral("Are you sure you want to send '%1' to the Trash?").arg(name),
                                      rt::MsgBoxYesNo | rt::MsgBoxQuestion, QStringLiteral("Confirm File Delete"), this);
        if (answer == rt::MsgBoxYes && !copylogic::moveToTrash(*path).moved) {
            rt::msgBox(QStringLiteral("Cannot move '%1' to the Trash.").arg(name), rt::MsgBoxExclamation,
                       QStringLiteral("Error Deleting File"), this);
        }
    }
    filistFileListBox2->refresh();
    filistFileListBox1->refresh();
}

// Create a folder in the destination folder.
void frmDrag::Command3_Click()
{
    const QString base = dirlistDirectoryList2->path();
    const QString name = rt::inputBox(NewFolderPrompt, copytexts::Title, QStringLiteral("My Videos"), this);
    switch (copylogic::createFolder(copylogic::joinPath(base, name))) {
    case 0:
        Timer1->setEnabled(true);
        break;
    case rt::ErrPathFileAccess:
        rt::msgBox(FolderExistsText, rt::MsgBoxInformation, copytexts::Title, this);
        break;
    default:
        rt::msgBox(FolderFailedText, rt::MsgBoxInformation, copytexts::Title, this);
        break;
    }
}

// The new folder shows once the list is read again, one pass later.
void frmDrag::Timer1_Timer()
{
    dirlistDirectoryList2->refresh();
    Timer1->setEnabled(false);
}

void frmDrag::Command1_Click()
{
    rt::ignoreErrors([] { settings::writeBoolean(settings::AlreadyInstalledOnce, false); });
    settings::writeText(settings::PathToLastDirectoryFormDrag, filistFileListBox2->path());
    unload(Next::Launcher);
}

void frmDrag::Command2_Click()
{
    unload(Next::Launcher);
}

void frmDrag::mnuAdvancedCopyUtility_Click()
{
    unload(Next::CopyUtility);
}

void frmDrag::Label10_DblClick()
{
    rt::msgBox(QStringLiteral("Quorlix Software Video Screensaver\n\nThe drag-and-drop video copy utility, by Quorlix "
                              "Software."),
               rt::MsgBoxInformation, QStringLiteral("Quorlix Software"), this);
}

void frmDrag::closeEvent(QCloseEvent *event)
{
    // The close box leaves without storing the folder and without the launcher.
    event->accept();
    forms::handle(this, [this] { unload(Next::Nothing); });
}

void frmDrag::unload(Next next)
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    rt::ignoreErrors([] { settings::writeBoolean(settings::AlreadyInstalledOnce, false); });
    hide();
    forms::deleteWhenIdle(this);
    switch (next) {
    case Next::Nothing:
        break;
    case Next::Launcher:
        copyforms::showLauncher();
        break;
    case Next::CopyUtility:
        copyforms::openCopyFile();
        break;
    }
}
