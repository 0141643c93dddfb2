#pragma once

#include "playlist/searchwalk.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DirListBox;
class DriveListBox;
class FileListBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What both search windows share: the pattern box `txtSearchSpec`, the
// drive and folder lists `drvList` and `dirList`, the hidden file list
// `filList`, the found list `lstFoundFiles` with its count `lblCount` in the
// caption of `Frame3`, and the buttons `cmdSearch`, `cmdExit` and
// `cmdReset`, with the walk that runs over them.
//
// The walk runs inside the Start Search click and lets the window run once
// per folder, where any of these controls, or the window's own, may stop it.
// What it finds is shown at once for the first finds, then at most twenty
// times a second, so that a walk over many folders is not held up redrawing.
class SearchPanel : public QObject
{
    Q_OBJECT
public:
    // The opening of both search windows' help text.
    static inline const QString HelpIntro = QStringLiteral(
        "This utility is designed to help find all of the video files on your hard drive with the extensions listed "
        "in the text box.  To limit the types of files to be searched for, you may double click the file extensions "
        "text box and enter the extension to which you wish to limit the search, such as ' *.avi '.  The default "
        "file extensions will return the next time the window is opened or when you click the 'Reset' button.  "
        "'Drill' by double-clicking on the folder you wish to start from, or the process will start from the root "
        "directory of your C:\\ drive root folder.  ");
    static inline const QString DesignPatterns = QStringLiteral("*.mpg;*.mpv;*.mpeg;*.avi;*.mpe;*.vid;*.wmv");
    // The found list holds at most this many entries (its count is a 16-bit
    // number).
    static constexpr int MaxFound = 32767;

    // Takes over the named controls of `form` and opens "/" in the folder
    // list.
    explicit SearchPanel(QWidget *form);

    bool walking() const { return m_walking; }
    // Sets the search flag false: a running walk ends at its next folder.
    void stopSearch();
    // Runs `close` now, or, while a walk runs, stops it and runs `close` once
    // it has ended, so that a window never goes from under its walk.
    void closeWhenWalkEnds(std::function<void()> close);

    // The found list's entries, those of a running walk included.
    QStringList foundEntries();
    // The selected entry, "" when none is selected.
    QString selectedEntry() const;

private:
    // Event handlers.
    void cmdSearch_Click();
    void cmdExit_Click();
    void cmdReset_Click();
    void txtSearchSpec_Change();
    void txtSearchSpec_GotFocus();
    void dirList_Change();
    void dirList_LostFocus();
    void drvList_Change();
    void lstFoundFiles_Click();

    bool eventFilter(QObject *watched, QEvent *event) override;

    void showIdle();
    void runWalk();
    void letUserInterfaceRun();
    int addFound(const QStringList &paths);
    void showFound();
    void showWalkFolder();
    void openFolder(const QString &folder);
    void showWalkNote();

    QWidget *m_form;
    QLineEdit *txtSearchSpec = nullptr;
    DriveListBox *drvList = nullptr;
    DirListBox *dirList = nullptr;
    FileListBox *filList = nullptr;
    QGroupBox *Frame3 = nullptr;
    QListWidget *lstFoundFiles = nullptr;
    QLabel *lblCount = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdExit = nullptr;

    QString m_frameCaption;
    SearchWalk m_walk;
    WalkFolderList *m_folders = nullptr;
    bool m_walking = false;
    std::function<void()> m_closeAfterWalk;
    // Found by the running walk, not yet in the found list.
    QStringList m_pending;
    QElapsedTimer m_sinceFoundShown;
    QElapsedTimer m_sinceFolderShown;
    // The folder the folder list showed after the walk last moved it; any
    // other means the user opened one.
    QString m_folderShown;
};
