#pragma once

#include "platform/formkit.h"

class SearchPanel;

// The whole-drive search: walks a folder tree, by default all of "/", lists
// every video file whose name matches the pattern box, and adds the finds to
// the playlist editor (frmFileLister), one by a double-click or all at once.
// The editor opens it modally.
class frmFileSearch : public forms::Dialog
{
    Q_OBJECT
public:
    explicit frmFileSearch(QWidget *owner = nullptr);

    // The window as designed: its controls and menus.
    static const forms::Design &design();
    static QString helpText();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void lstFoundFiles_DblClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void mnuExit_Click();
    void mnuHelp_Click();

    // Appends to the editor's playlist; false when it is full (the user has
    // been told).
    bool addToPlaylist(const QString &path);
    void closeForm(int result);

    SearchPanel *m_panel = nullptr;
};
