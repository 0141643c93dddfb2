#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class cVolume;

// The sound dialog: a vertical slider that moves the system's master volume
// at once (top loudest), the volume as a percentage, and the "Mute" box that
// records whether the screen saver runs muted; "&Ok" (or File, "&Close")
// stores that preference, "&Cancel" and the close box store nothing. Opened
// modally (exec()); its mixer is released when it closes.
class frmMixer : public QDialog
{
    Q_OBJECT

public:
    explicit frmMixer(QWidget *parent = nullptr);
    ~frmMixer() override;

    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Paint();
    void Form_KeyPress(int keyAscii);
    void sldMain_Scroll();
    void Command1_Click();
    void Command2_Click();
    void mnuClose_Click();

    void createControls();
    void setUpSlider();
    void showPercentage();

    QMenuBar *mnuBar = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuClose = nullptr;
    QGroupBox *Frame1 = nullptr;
    QSlider *sldMain = nullptr;
    QLabel *lblMain = nullptr;
    QCheckBox *chkVolMute = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;

    std::unique_ptr<cVolume> m_volume;
};
