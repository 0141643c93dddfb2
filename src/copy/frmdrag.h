#pragma once

#include "copy/blockcopy.h"
#include "platform/formkit.h"

#include <QPointer>

class CopyJob;
class DirListBox;
class DriveListBox;
class FileListBox;
class FormTimer;
class QLabel;
class QMimeData;
class frmCopying;

// The drag-and-drop copy utility: a video dragged from the source's file
// list (left) to the destination folder (middle) is copied there; one
// dragged from the destination's file list (right) to the trash can goes to
// the Trash. New destination folders can be made. While a file is copied,
// the wait window frmCopying stands over this one.
class frmDrag : public forms::Dialog
{
    Q_OBJECT

public:
    // Loads the window (not shown yet); it unloads itself when closed.
    frmDrag();
    ~frmDrag() override;

    static const forms::Design &design();

    // What a drag from `list` (one of this window's file lists) carries.
    static QMimeData *dragData(const FileListBox *list);

    // Whether a copy is running now.
    bool copying() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Next { Nothing, Launcher, CopyUtility };

    void bindControls();
    void Form_Load();
    void drvlstDriveListBox1_Change();
    void drvlstDriveListBox2_Change();
    void dirlistDirectoryList1_Change();
    void dirlistDirectoryList2_Change();
    void dirlistDirectoryList2_DragDrop(FileListBox *source);
    void Image1_DragDrop(FileListBox *source);
    void Command3_Click();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void mnuAdvancedCopyUtility_Click();
    void Label10_DblClick();

    void openDrive(DriveListBox *drive, DirListBox *folder);
    void beginDrag(FileListBox *list);
    // The list of this window a drag comes from; none for any other drag.
    FileListBox *dragSource(const QMimeData *data) const;
    void afterCopy(const copylogic::CopyOutcome &outcome);
    void finishDrop();
    void unload(Next next);

    QLabel *Label10 = nullptr;
    DriveListBox *drvlstDriveListBox1 = nullptr;
    DirListBox *dirlistDirectoryList1 = nullptr;
    FileListBox *filistFileListBox1 = nullptr;
    DriveListBox *drvlstDriveListBox2 = nullptr;
    DirListBox *dirlistDirectoryList2 = nullptr;
    FormTimer *Timer1 = nullptr;
    FileListBox *filistFileListBox2 = nullptr;
    QLabel *Image1 = nullptr;

    CopyJob *m_job = nullptr;
    QPointer<frmCopying> m_copying;
    // The destination of the last copy made in this window.
    QString m_lastCopyDestination;
    // A press on a file list that may become a drag.
    QPointer<FileListBox> m_pressedList;
    QPoint m_pressPos;
    bool m_unloaded = false;
};
