#pragma once

#include "platform/formkit.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

class FormTimer;
class QAction;
class QLabel;
class QPushButton;
class QRadioButton;
namespace settings {
struct Key;
}

// The configuration launcher: the mode options, the button that opens the
// settings dialog, the logo that opens the web link window, the menus of
// the desktop shortcut, the file manager, help and the about window, and two
// animations: the title scrolls sideways and a label types the maker's name.
// Loaded afresh each time it is shown; unloading it ends the program when
// no other window is open.
class frmAbout640x480 : public forms::Dialog
{
    Q_OBJECT

public:
    // The program's one launcher; loads it, not shown, when it is not loaded.
    static frmAbout640x480 *get();
    static bool isLoaded();
    // Unloads the launcher (and the hidden playlist editor with it) and drops
    // the reference; nothing when it is not loaded.
    static void unload();

    ~frmAbout640x480() override;

    // The title: the product's words and 88 blanks, the gap of the scroll.
    static QString titleText();
    // What the help menu shows.
    static QString helpText();

    // The window as designed: its controls and menus.
    static const forms::Design &design();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmAbout640x480();

    void bindControls();
    void Form_Load();

    void tmrScroll_Timer();
    void tmrScrollTheTitleBar_Timer();
    void optVideo_Click();
    void optGraphics_Click();
    void optGraphics2_Click();
    void optGraphics3_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Image1_Click();
    void lblTheProgrammer_DblClick();
    void mnuCreateDesktopShortcut_Click();
    void mnuExit_Click();
    void mnuAdvancedCopyUtility_Click();
    void mnuCopyUtility_Click();
    void mnuWindowsExplorer_Click();
    void mnuHelpDocument_Click();
    void mnuRepairVideoPlayer_Click();
    void mnuProgramCopyright_Click();

    // Each mode key takes the state of its own option, in the given order.
    void writeModeKeys(std::initializer_list<const settings::Key *> order);
    void showConfigureButton(const QString &caption, bool enabled);

    // Controls, named as the form names them.
    QRadioButton *optVideo = nullptr;
    QRadioButton *optGraphics = nullptr;
    QRadioButton *optGraphics2 = nullptr;
    QRadioButton *optGraphics3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *lblTheProgrammer = nullptr;
    FormTimer *tmrScroll = nullptr;
    FormTimer *tmrScrollTheTitleBar = nullptr;
    QAction *mnuCreateDesktopShortcut = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuAdvancedCopyUtility = nullptr;
    QAction *mnuCopyUtility = nullptr;
    QAction *mnuWindowsExplorer = nullptr;
    QAction *mnuHelpDocument = nullptr;
    QAction *mnuRepairVideoPlayer = nullptr;
    QAction *mnuProgramCopyright = nullptr;

    // The typewriter's text and how much of it is typed.
    QString m_typewriterText;
    std::int16_t m_typewriterPosition = 0;
};
