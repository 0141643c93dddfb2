/*
 * Runs the drag-and-drop copy window. The constructor binds the designed controls, wires their
 * signals and the event filter, and then runs Form_Load, which restores the saved destination
 * folder and points the source at the current folder. A press-and-move on either file list starts
 * a drag in eventFilter; the drag's data carries this process's id and the list's name, so
 * dragSource accepts only drags from this window. A drop on the destination folder starts a
 * CopyJob under a frmCopying wait window, and afterCopy reports the outcome and deletes that
 * window. A drop on the trash image sends the destination list's file to the Trash, and unload
 * runs once, cancels any copy and opens the chosen next window.
 */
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

// The payload is the process id and the source list's object name separated by one space; dragData
// writes it and dragSource parses it back.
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

} // namespace

frmDrag::frmDrag()
    : forms::Dialog(design())
{
    forms::track(this);
    bindControls();
    // Form_Load comes after bindControls because it uses the list pointers bound there.
    forms::handle(this, [this] { Form_Load(); });
}

frmDrag::~frmDrag() = default;

void frmDrag::bindControls()
{
    using forms::control;
    // Each pointer is looked up by the control name the design gives it, and later code uses them
    // without a null check, so each name must match a control in the design.
    Label10 = control<QLabel>(this, "Label10");
    drvlstDriveListBox1 = control<DriveListBox>(this, "drvlstDriveListBox1");
    dirlistDirectoryList1 = control<DirListBox>(this, "dirlistDirectoryList1");
    filistFileListBox1 = control<FileListBox>(this, "filistFileListBox1");
    drvlstDriveListBox2 = control<DriveListBox>(this, "drvlstDriveListBox2");
    dirlistDirectoryList2 = control<DirListBox>(this, "dirlistDirectoryList2");
    Timer1 = control<FormTimer>(this, "Timer1");
    filistFileListBox2 = control<FileListBox>(this, "filistFileListBox2");
    Image1 = control<QLabel>(this, "Image1");
    copyforms::wrapCaptions(this);

    filistFileListBox1->setPattern(QStringLiteral("*.mpg"));
    filistFileListBox2->setPattern(QStringLiteral("*.mpv;*.mpg;*.avi;*.mpe;*.vid;*.wmv;*.mpeg"));
    Image1->setPixmap(copypictures::trashCan());
    Image1->setAlignment(Qt::AlignCenter);

    // Drags begin on the file lists; the destination folder and the trash take drops.
    for (FileListBox *list : {filistFileListBox1, filistFileListBox2})
        list->viewport()->installEventFilter(this);
    // The drop flag is set on both the list and its viewport, because a scroll area's drag events
    // arrive at its viewport, which is also where this window's filter listens.
    dirlistDirectoryList2->setAcceptDrops(true);
    dirlistDirectoryList2->viewport()->setAcceptDrops(true);
    dirlistDirectoryList2->viewport()->installEventFilter(this);
    Image1->setAcceptDrops(true);
    Image1->installEventFilter(this);
    // Label10 takes no drops; it is filtered only for the double-click that shows the about box.
    Label10->installEventFilter(this);

    // The job is a child of this window, so it lives as long as the window does. Its finished
    // signal is the only path into afterCopy.
    m_job = new CopyJob(this);
    forms::on(m_job, &CopyJob::finished, this, [this](const copylogic::CopyOutcome &o) { afterCopy(o); });

    forms::on(drvlstDriveListBox1, &DriveListBox::change, this, [this] { drvlstDriveListBox1_Change(); });
    forms::on(drvlstDriveListBox2, &DriveListBox::change, this, [this] { drvlstDriveListBox2_Change(); });
    forms::on(dirlistDirectoryList1, &DirListBox::change, this, [this] { dirlistDirectoryList1_Change(); });
    forms::on(dirlistDirectoryList2, &DirListBox::change, this, [this] { dirlistDirectoryList2_Change(); });
    forms::on(control<QPushButton>(this, "Command3"), &QPushButton::clicked, this, [this] { Command3_Click(); });
    forms::on(Timer1, &FormTimer::timer, this, [this] { Timer1_Timer(); });
    forms::on(control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(control<QAction>(this, "mnuClose"), &QAction::triggered, this, [this] { Command1_Click(); });
    forms::on(control<QPushButton>(this, "Command2"), &QPushButton::clicked, this, [this] { Command2_Click(); });
    forms::on(control<QAction>(this, "mnuAdvancedCopyUtility"), &QAction::triggered, this, [this] { mnuAdvancedCopyUtility_Click(); });
}

void frmDrag::Form_Load()
{
    // Each step ignores its own errors, so one failing step does not stop the steps after it. The
    // order matters: the destination file list takes whatever path the folder list holds after the
    // third step.
    rt::ignoreErrorsStepByStep({
        [] { settings::writeBoolean(settings::AlreadyInstalledOnce, true); },
        [this] { move(rt::centredTopLeft(DrawnWidth, DrawnHeight)); },
        [this] {
            dirlistDirectoryList2->setPath(
                settings::readText(settings::PathToLastDirectoryFormDrag, settings::Reader::DragCopyUtility));
        },
        // The source starts at the program's current drive and folder.
        [this] {
            // Blocking the signal keeps setDrive from firing change, which would run openDrive
            // before the folder list is set; the next step sets the folder directly.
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
    // The window counts as copying while the job runs, whether or not the wait window is still up.
    return m_job->isRunning();
}

void frmDrag::openDrive(DriveListBox *drive, DirListBox *folder)
{
    // ErrDeviceUnavailable shows the not-ready text and puts the drive box back on the folder's
    // drive; any other error number gets the generic message.
    try {
        folder->openDrive(drive->drive());
    } catch (const rt::RuntimeError &error) {
        if (error.number() == rt::ErrDeviceUnavailable) {
            rt::msgBox(NotReadyText, rt::MsgBoxExclamation, QString(), this);
            const QSignalBlocker blocker(drive);
            // Blocked so that resetting the drive box does not fire change and try the failing
            // drive again.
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
    // Example: pid 4211 dragging from filistFileListBox1 gives "4211 filistFileListBox1". A drag
    // from another process with the same list names carries a different pid and is refused.
    data->setData(DragFormat, QByteArray::number(QCoreApplication::applicationPid()) + ' ' + list->objectName().toLatin1());
    return data;
}

FileListBox *frmDrag::dragSource(const QMimeData *data) const
{
    if (!data || !data->hasFormat(DragFormat))
        return nullptr;
    const QList<QByteArray> parts = data->data(DragFormat).split(' ');
    // A payload that does not split into exactly two parts, or that carries another process's id,
    // did not come from this window.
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
    // The drag is a child of the list, and exec blocks in its own event loop until the drop ends.
    // Copy is the default action, and the drop side accepts only the proposed action.
    auto *drag = new QDrag(list);
    drag->setMimeData(dragData(list));
    drag->setPixmap(copypictures::cdromPointer());
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool frmDrag::eventFilter(QObject *watched, QEvent *event)
{
    // Press, move and release on each file list's viewport pass through here. The filter returns
    // false for them, so the list still selects the file under the press, and that is the file the
    // drop later acts on.
    for (FileListBox *list : {filistFileListBox1, filistFileListBox2}) {
        if (watched != list->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedList = list;
            m_pressPos = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && m_pressedList == list) {
            const auto *move = static_cast<QMouseEvent *>(event);
            // Example: a press at (10,10) and a move to (14,12) give a Manhattan length of 6; with
            // a start distance of 10, no drag starts yet.
            if (move->buttons() != Qt::NoButton
                && (move->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared first, so a later move without a new press cannot start a second drag.
                m_pressedList = nullptr;
                beginDrag(list);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressedList = nullptr;
        }
        return false;
    }

    // Both drop targets answer enter and move events the same way; the drop itself is handed to
    // the matching handler.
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
            // Returning true in every case keeps the target widget's own drag handling from seeing
            // these events.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (FileListBox *source = dragSource(drop->mimeData())) {
                drop->acceptProposedAction();
                // The source pointer is captured by value, and both lists live as long as this
                // window.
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
    // The wait window is window-modal, and this check also refuses a drop that arrives while a
    // copy is running.
    if (copying())
        return;
    // dropOnFolder gets the destination list's selected name, the dragged list's selected name,
    // the source folder and its selected name, and the destination folder. A drop that passes the
    // name test but needs no copy ends at once through finishDrop.
    const copylogic::FolderDrop drop =
        copylogic::dropOnFolder(filistFileListBox2->fileName(), source->fileName(), filistFileListBox1->path(),
                                filistFileListBox1->fileName(), dirlistDirectoryList2->path());
    if (!drop.passesNameTest)
        return;
    if (!drop.copy) {
        finishDrop();
        return;
    }
    // Recorded before the copy starts, so finishDrop can store it once the job reports back.
    m_lastCopyDestination = drop.copy->destination;
    // QPointer tracks the wait window, so the deletes in afterCopy and finishDrop do nothing once
    // it is gone: deleting a null pointer is a no-op.
    m_copying = new frmCopying(this);
    m_copying->showAndPaint();
    // The outcome comes back through the finished signal to afterCopy.
    m_job->start(drop.copy->source, drop.copy->destination);
}

void frmDrag::afterCopy(const copylogic::CopyOutcome &outcome)
{
    // A copy stopped by closing the window has nobody left to tell.
    if (m_unloaded)
        return;
    // Pending paint and timer events run before any message box, but user input waits, so the user
    // cannot act on this window before the outcome shows.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    switch (outcome.status) {
    // A successful copy goes through finishDrop, which also deletes the wait window.
    case copylogic::CopyStatus::Copied:
        finishDrop();
        return;
    case copylogic::CopyStatus::SameFile:
        rt::msgBox(copytexts::SameFileText, rt::MsgBoxInformation, copytexts::Title, this);
        break;
    case copylogic::CopyStatus::Failed:
    case copylogic::CopyStatus::Cancelled:
        // The three access and path errors get the short text asking for another destination. Any
        // other number, from a cancel as well as a failure, gets its error text added under the
        // general copy error.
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
    // Reached for every status except Copied, so on those paths the wait window closes only after
    // msgBox returns.
    delete m_copying.data();
}

// The end of a drop that passed the name test: the destination's list shows
// the copy, and the last copy made here is remembered.
void frmDrag::finishDrop()
{
    // Refreshed so the copied file shows in the destination's list.
    filistFileListBox2->refresh();
    // Stored under PathToLastDirectory. This key is separate from PathToLastDirectoryFormDrag,
    // which Command1_Click saves and Form_Load reads.
    settings::writeText(settings::PathToLastDirectory, m_lastCopyDestination);
    delete m_copying.data();
}

// Delete by dropping on the trash.
void frmDrag::Image1_DragDrop(FileListBox *source)
{
    // Only the destination's list may send files to the trash, which matches the check made during
    // the drag.
    if (copying() || source != filistFileListBox2)
        return;
    const QString name = filistFileListBox2->fileName();
    // trashForDrop gives a path only when the drop may go on; without one, only the refreshes
    // below run.
    if (const auto path = copylogic::trashForDrop(true, filistFileListBox2->path(), name)) {
        const int answer = rt::msgBox(QStringLiteral("Are you sure you want to send '%1' to the Trash?").arg(name),
                                      rt::MsgBoxYesNo | rt::MsgBoxQuestion, QStringLiteral("Confirm File Delete"), this);
        // A No answer leaves the file where it is; a failed move to the Trash gets its own
        // message.
        if (answer == rt::MsgBoxYes && !copylogic::moveToTrash(*path).moved) {
            rt::msgBox(QStringLiteral("Cannot move '%1' to the Trash.").arg(name), rt::MsgBoxExclamation,
                       QStringLiteral("Error Deleting File"), this);
        }
    }
    // Both lists are refreshed, since the source and the destination may show the same folder.
    filistFileListBox2->refresh();
    filistFileListBox1->refresh();
}

// Create a folder in the destination folder.
void frmDrag::Command3_Click()
{
    const QString base = dirlistDirectoryList2->path();
    const QString name = rt::inputBox(NewFolderPrompt, copytexts::Title, QStringLiteral("My Videos"), this);
    // createFolder returns an error number: 0 for a new folder, ErrPathFileAccess when the folder
    // exists, and any other number for other failures.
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
    // Disabled at once, so each enable gives exactly one refresh.
    Timer1->setEnabled(false);
}

void frmDrag::Command1_Click()
{
    // A failure to clear the installed flag does not stop the folder from being saved or the
    // window from unloading.
    rt::ignoreErrors([] { settings::writeBoolean(settings::AlreadyInstalledOnce, false); });
    // Saved from the destination's file list; Form_Load reads it back into the destination folder
    // the next time the window opens.
    settings::writeText(settings::PathToLastDirectoryFormDrag, filistFileListBox2->path());
    unload(Next::Launcher);
}

void frmDrag::Command2_Click()
{
    // Goes to the launcher without saving the destination folder.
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
    // Accepting lets the close go ahead; unload then hides the window and has it deleted when
    // idle.
    forms::handle(this, [this] { unload(Next::Nothing); });
}

void frmDrag::unload(Next next)
{
    // Guarded so the buttons, the menu and the close box unload the window only once between them.
    // The flag also stops afterCopy from reporting a cancelled copy.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A copy still running stops; what it wrote goes with it.
    m_job->cancel();
    rt::ignoreErrors([] { settings::writeBoolean(settings::AlreadyInstalledOnce, false); });
    hide();
    // Deleted later rather than now, since unload is reached from this window's own handlers.
    forms::deleteWhenIdle(this);
    // The next window opens only after this one is hidden.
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
