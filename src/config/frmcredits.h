#pragma once

#include "platform/formkit.h"

class QAction;
class QLabel;
class QPushButton;

// The about window: version, the maker's name, address and lines of contact,
// and the logo that opens the support link window. It replaces the launcher
// while it is open; Close brings the launcher back, the close box does not.
class frmCredits : public forms::Dialog
{
    Q_OBJECT

public:
    // Loads the window when it is not loaded, and shows it.
    static void showForm();
    static bool isLoaded();
    // The loaded window, or none.
    static frmCredits *instance();
    static void unload();

    ~frmCredits() override;

    // The version line: "Version " and the program's version, no leading zeros.
    static QString versionText();

    // The window as designed: its controls and menus.
    static const forms::Design &design();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmCredits();

    void bindControls();
    void Form_Load();

    void Command1_Click();
    void mnuClose_Click();
    void Picture1_Click();
    void Label4_DblClick();

    QLabel *lblVersion = nullptr;
    QLabel *lblCompanyName = nullptr;
    QLabel *lblCompanyAddressLine1 = nullptr;
    QLabel *lblCompanyAddressLine2 = nullptr;
    QLabel *lblCompanyCityStateZip = nullptr;
    QLabel *lblCompanyTelephone = nullptr;
    QLabel *lblCompanyFax = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *Command1 = nullptr;
    QAction *mnuClose = nullptr;
};
