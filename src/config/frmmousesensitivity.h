#pragma once

#include "platform/formkit.h"

class QAction;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The mouse sensitivity dialog: a scroll bar from 4 (most sensitive) to 500
// and the value it shows. Close (or File, "Exit And &Save Changes") stores
// the value; "Exit &Without Saving Changes" and the close box store nothing.
// The settings dialog opens it modally (exec()).
class frmMouseSensitivity : public forms::Dialog
{
    Q_OBJECT

public:
    explicit frmMouseSensitivity(QWidget *parent = nullptr);

    // The window as designed: its controls and menu.
    static const forms::Design &design();

private:
    void bindControls();
    void Form_Load();

    void hscMouseSensitivity_Change();
    void Command1_Click();
    void Command2_Click();
    void mnuExitWithoutSaving_Click();
    void mnuExitAndSave_Click();

    QScrollBar *hscMouseSensitivity = nullptr;
    QLineEdit *txtMouseSensitivity = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QAction *mnuExitWithoutSaving = nullptr;
    QAction *mnuExitAndSave = nullptr;
};
