#pragma once

#include "platform/formkit.h"

#include <QStringList>

class QFileDialog;

// The single-video chooser: the user picks the one video the screen saver
// repeats ("VideoFile") in a file-open dialog, or from the finds of a search
// of the drives (frmSingleFileSearch). Opened modally by the settings dialog,
// which also owns the search window.
class frmChooseOrSearch : public forms::Dialog
{
    Q_OBJECT
public:
    explicit frmChooseOrSearch(QWidget *owner = nullptr);

    // The window as designed: its controls.
    static const forms::Design &design();

    // The file-open dialog's filter list: pairs of a description and its
    // patterns, "|" between all of them.
    static QString filterText();
    // The same as the dialog takes them, one entry per pair.
    static QStringList nameFilters(const QString &filterText);

private:
    void cmdChooseFromDialogMethod_Click();
    void cmdChooseFileSearchMethod_Click();
    void cmdCancel_Click();
    void cdlChoose_Finished(int result);

    QFileDialog *cdlChoose = nullptr;
};
