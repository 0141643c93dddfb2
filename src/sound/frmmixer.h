#pragma once

#include "platform/formkit.h"

#include <memory>

class QCheckBox;
class QLabel;
class QSlider;
class cVolume;

// The sound dialog: a vertical slider that moves the system's master volume
// at once (top loudest), the volume as a percentage, and the "Mute" box that
// records whether the screen saver runs muted; "&Ok" (or File, "&Close")
// stores that preference, "&Cancel" and the close box store nothing. Opened
// modally (exec()); its mixer is released when it closes.
class frmMixer : public forms::Dialog
{
    Q_OBJECT

public:
    explicit frmMixer(QWidget *parent = nullptr);
    ~frmMixer() override;

    void done(int result) override;

    // The dialog as designed: its controls and menu.
    static const forms::Design &design();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    void Form_Paint();
    void Form_KeyPress(int keyAscii);
    void sldMain_Scroll();
    void Command1_Click();
    void Command2_Click();
    void mnuClose_Click();

    void bindControls();
    void setUpSlider();
    void showPercentage();

    QSlider *sldMain = nullptr;
    QLabel *lblMain = nullptr;
    QCheckBox *chkVolMute = nullptr;

    std::unique_ptr<cVolume> m_volume;
};
