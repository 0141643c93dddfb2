#pragma once

#include "platform/formkit.h"

#include <QColor>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The settings dialog: display mode, floating, single video or playlist,
// the Display Properties preview and the gradient background. Its controls
// raise their handlers when the dialog itself changes their values, and the
// load relies on that. Most values are stored by OK; the "Video Size"
// options store "GradOn" and the Color menu "BackDropColor" at once.
class frmConfigure : public forms::Dialog
{
    Q_OBJECT

public:
    // The program's one settings dialog; loads it (hidden) when it is not
    // loaded.
    static frmConfigure *get();
    static bool isLoaded();
    // Unloads the dialog and drops the reference; nothing when not loaded.
    static void unload();

    ~frmConfigure() override;

    // The dialog as designed: its controls and menus.
    static const forms::Design &design();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmConfigure();

    void bindControls();
    void Form_Load();
    void loadValues();
    void showLoadedStates();

    // Event handlers.
    void optWindowSize_Click();
    void optAbsoluteFullScreenVideo_Click();
    void optFullScreen_Click();
    void chkFloatingMovie_Click();
    void chkGradOn_Click();
    void chkGradOn_MouseMove();
    void chkTrails_Click();
    void chkScrollTheTitleBar_Click();
    void optSingleFile_Click();
    void optMultipleFiles_Click();
    void cmdChooseVideo_MouseUp(Qt::MouseButton button);
    void cmdChooseMultiples_Click();
    void HScroll1_Change();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdChooseColor_Click();
    void cmdRestoreDefaults_Click();
    void mnuSound_Click();
    void mnuColor_Click();

    static void enableAndShow(QWidget *control, bool on);
    void showFloatingCaption();
    void showTrailsCaption();
    void showTitleBarCaption();
    void hideFloatingControls();
    void showGradientControls(bool shown);
    void setIntervalBoxWidth(int twips);
    void showIntervalInSeconds();
    void closeDialog();

    // Controls, named as the form names them.
    QAction *mnuExitWithoutSaving = nullptr;
    QAction *mnuExitAndSave = nullptr;
    QAction *mnuSound = nullptr;
    QAction *mnuMouse = nullptr;
    QAction *mnuColor = nullptr;
    QRadioButton *optAbsoluteFullScreenVideo = nullptr;
    QRadioButton *optOneHalf = nullptr;
    QRadioButton *optOneFourth = nullptr;
    QRadioButton *optSmallMovingFrames = nullptr;
    QRadioButton *optOneSixteenth = nullptr;
    QRadioButton *optFullScreen = nullptr;
    QCheckBox *chkFloatingMovie = nullptr;
    QScrollBar *hscMovingFrameSpeed = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdChooseVideo = nullptr;
    QPushButton *cmdChooseMultiples = nullptr;
    QRadioButton *optSingleFile = nullptr;
    QRadioButton *optMultipleFiles = nullptr;
    QRadioButton *optDisplayPropertiesMovieON = nullptr;
    QRadioButton *optMovieOFF = nullptr;
    QCheckBox *chkScrollTheTitleBar = nullptr;
    QCheckBox *chkGradOn = nullptr;
    QCheckBox *chkTrails = nullptr;
    QLabel *Label13 = nullptr;
    QLineEdit *txtFireGradient = nullptr;
    QLabel *Label1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtRed = nullptr;
    QScrollBar *hscRed = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *txtGreen = nullptr;
    QScrollBar *hscGreen = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *txtBlue = nullptr;
    QScrollBar *hscBlue = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *cmdChooseColor = nullptr;
    QPushButton *cmdRestoreDefaults = nullptr;

    // The colour chooser's colour (cdlChoose), kept while the dialog is
    // loaded; it starts black, whatever is stored.
    QColor m_cdlChooseColor = Qt::black;
};
