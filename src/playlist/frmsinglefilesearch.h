#pragma once

#include "platform/formkit.h"

class SearchPanel;

// The search for the one video the screen saver repeats: the same walk as
// frmFileSearch, and "Close and Save Filename" stores the selected find as
// "VideoFile". Opened modally by the single-video chooser.
class frmSingleFileSearch : public forms::Dialog
{
    Q_OBJECT
public:
    explicit frmSingleFileSearch(QWidget *owner = nullptr);

    // The window as designed: its controls and menus.
    static const forms::Design &design();
    static QString helpText();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();
    void cmdCancel_Click();
    void mnuExit_Click();
    void mnuHelp_Click();

    void closeForm(int result);

    SearchPanel *m_panel = nullptr;
};
