#pragma once

#include "copy/blockcopy.h"
#include "platform/formkit.h"

class CopyJob;
class QAction;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The step-by-step copy utility: choose a video (step 1), choose the folder
// to copy it into (step 2), copy it block by block with the percentage on the
// bar (step 3), optionally make the copy the screen saver's single video
// (step 4) and finish (step 5). The enabling of the controls carries the
// steps. The copy runs beside the window, which keeps answering; while it
// runs, the steps wait.
class frmCopyFile : public forms::Dialog
{
    Q_OBJECT

public:
    // Loads the window (not shown yet); it unloads itself when closed.
    frmCopyFile();
    ~frmCopyFile() override;

    static const forms::Design &design();

    // Whether a copy is running now.
    bool copying() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void bindControls();
    void Form_Load();
    void Browsefile_Click();
    void Filepath_Change();
    void Browsedestination_Click();
    void Copy_Click();
    void cmdFinished_Click();
    void cmdCancel_Click();

    // Step 3's copy: asks before replacing a file, then copies beside the
    // window; afterCopy() finishes the step.
    void CopyFile(const QString &source, const QString &destination);
    void afterCopy(const copylogic::CopyOutcome &outcome);
    void setStepsWaiting(bool waiting);
    // Unloads the window; `toLauncher` shows the launcher after it.
    void unload(bool toLauncher);

    QPushButton *Browsefile = nullptr;
    QLineEdit *Filepath = nullptr;
    QPushButton *Browsedestination = nullptr;
    QLineEdit *Destinationpath = nullptr;
    QPushButton *Copy = nullptr;
    QCheckBox *chkDefaultMovie = nullptr;
    QPushButton *cmdFinished = nullptr;
    QPushButton *cmdCancel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QAction *mnuExit = nullptr;

    CopyJob *m_job = nullptr;
    // What the steps' buttons were before a copy made them wait.
    QList<QPair<QObject *, bool>> m_enabledBeforeCopy;
    bool m_unloaded = false;
};
