#pragma once

#include "platform/formkit.h"
#include "playlist/playorderrules.h"

#include <QString>

class DirListBox;
class DriveListBox;
class FileListBox;
class QLabel;
class QListWidget;
class QRadioButton;

// The playlist editor. Its list `List1` is the playlist itself: the playback
// screens read it through listCount() and listItem() without showing the
// window, and the settings dialog opens it modally to edit it. Loading the
// form reads the playlist file; unloading it discards the list.
class frmFileLister : public forms::Dialog
{
    Q_OBJECT
public:
    // The program's one editor; loads it hidden (reading the playlist file)
    // when it is not loaded.
    static frmFileLister *get();
    static bool isLoaded();
    // Unloads the editor (discarding its list) and drops the reference; does
    // nothing when it is not loaded.
    static void unload();

    ~frmFileLister() override;

    // Entries of List1; entry i, 0-based, is "" at or beyond the count and
    // for a negative index.
    int listCount() const;
    QString listItem(int index) const;

    // Appends an entry without any check for duplicates. A list that already
    // holds the most entries it can raises run-time error 7 (out of memory).
    void addEntry(const QString &path);
    // The option rule for after adding a batch of entries.
    void applyOptionRuleAfterAddingAll();

    // What the help menu shows.
    static QString helpText();
    // What a window that could add no more entries tells the user.
    static QString fullListText();

    // The window as designed: its controls and menus.
    static const forms::Design &design();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmFileLister();

    void bindControls();
    void load();

    // Event handlers.
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void mnuExit_Click();
    void mnuHelp_Click();

    QString entryFor(const QString &fileName) const;
    // Appends one entry from this window; false when the list is full (the
    // user has been told).
    bool appendFromHere(const QString &path);
    void applyRule(PlayOrderRule rule);
    PlayOrderOptions options() const;
    void setOptions(const PlayOrderOptions &options);
    void closeForm(int result);

    // Controls, named as the form names them.
    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    QListWidget *List1 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *optInRandomOrder = nullptr;
    QRadioButton *optInOrderOfSelection = nullptr;
};
