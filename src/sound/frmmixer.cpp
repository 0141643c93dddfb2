#include "sound/frmmixer.h"

#include "platform/core/runtimeerror.h"
#include "platform/formkit.h"
#include "platform/units.h"
#include "settings/settingskeys.h"
#include "sound/cvolume.h"
#include "sound/mixerlogic.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

const QString SliderHelp = QStringLiteral(
    "This volume control and the mute control below handle the computer speakers system-wide.  "
    "The overall system speaker volume can be controlled here and on the system tray by clicking "
    "the speaker icon.  Also the Mute function works here and on the system tray speaker icon as "
    "well.  If the Mute check box is checked, then the system sound will be silent whether being "
    "used by this program or any other.  Unchecking the Mute check box will enable the system "
    "sounds if you have a sound card on this system.");

const QString MuteHelp = QStringLiteral(
    "This mute control handles the computer speakers system-wide.  The overall system speaker "
    "mute and volume can be controlled here and on the system tray by clicking the speaker icon.  "
    "If the Mute check box is checked, then the system sound will be silent whether being used by "
    "this program or any other.  Unchecking the Mute check box will enable the system sounds if "
    "you have a sound card on this system.");

// Keys that confirm, cancel or press a button: the box must not change on
// the way to a button, or Ok would save the opposite of what was shown.
bool leftOutOfKeyRule(const QKeyEvent &key, const QWidget *focus)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Space:
        return qobject_cast<const QAbstractButton *>(focus) != nullptr;
    default:
        return false;
    }
}

} // namespace

const forms::Design &frmMixer::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmMixer",
        .caption = "Sound Control",
        .width = 2040,
        .height = 3990,
        .sizeRule = forms::SizeRule::WholeWindow,
        .border = forms::Border::FixedDialog,
        .menus = {{.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuClose", .caption = "&Close"}}}},
        .controls = {
            // The frame fills what the menu bar leaves of the window.
            {.name = "Frame1", .kind = Kind::Frame, .caption = "Volume", .rect = {60, 30, 1920, 3645}, .tabIndex = 0},
            {.name = "sldMain",
             .kind = Kind::VerticalSlider,
             .container = "Frame1",
             .rect = {120, 210, 510, 3375},
             .tabIndex = 1,
             .help = SliderHelp},
            {.name = "lblMain",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "lblMain",
             .rect = {720, 330},
             .tabIndex = 2,
             .alignment = forms::Align::Centre,
             .autoSize = true},
            {.name = "chkVolMute",
             .kind = Kind::CheckBox,
             .container = "Frame1",
             .caption = "Mute",
             .rect = {720, 1080, 1095, 285},
             .tabIndex = 3,
             .help = MuteHelp},
            {.name = "Command1",
             .kind = Kind::CommandButton,
             .container = "Frame1",
             .caption = "&Ok",
             .rect = {720, 2685, 1095, 375},
             .tabIndex = 5},
            {.name = "Command2",
             .kind = Kind::CommandButton,
             .container = "Frame1",
             .caption = "&Cancel",
             .rect = {720, 3150, 1095, 375},
             .tabIndex = 4},
        },
    };
    return form;
}

frmMixer::frmMixer(QWidget *parent) : forms::Dialog(design(), parent)
{
    bindControls();
    forms::handle(this, [this] { Form_Load(); });
}

frmMixer::~frmMixer() = default;

void frmMixer::bindControls()
{
    using forms::control;
    sldMain = control<QSlider>(this, "sldMain");
    lblMain = control<QLabel>(this, "lblMain");
    chkVolMute = control<QCheckBox>(this, "chkVolMute");

    // Minimum at the top, as the volume reads top loudest; the keys move the
    // thumb the way their arrows point.
    sldMain->setInvertedAppearance(true);
    sldMain->setInvertedControls(true);
    sldMain->setTickPosition(QSlider::TicksRight);

    // Key preview: every key typed in the dialog reaches the form first.
    forms::previewKeys(this, [this](QKeyEvent &key) {
        const QString text = key.text();
        if (text.size() == 1 && text[0] != u'\t' && text[0].unicode() < 256
            && !leftOutOfKeyRule(key, focusWidget()))
            Form_KeyPress(text[0].unicode());
        // The key goes on, unchanged, to the control.
    });

    // Scroll: only what the user does to the slider, never a value the
    // dialog shows; the new position is already in sliderPosition().
    forms::on(sldMain, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction)
            sldMain_Scroll();
    });
    forms::on(control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(control<QPushButton>(this, "Command2"), &QPushButton::clicked, this, [this] { Command2_Click(); });
    forms::on(control<QAction>(this, "mnuClose"), &QAction::triggered, this, [this] { mnuClose_Click(); });
}

void frmMixer::Form_Load()
{
    // The first control takes the focus, so the arrow keys move the volume.
    sldMain->setFocus();
    rt::ignoreErrorsStepByStep({
        [this] { rt::centreOnScreen(this); },
        [this] { setUpSlider(); },
        [this] {
            chkVolMute->setChecked(
                settings::readInt16(settings::ScreensaverSoundMutePreference, settings::Reader::SoundDialog) == 1);
        },
    });
}

// Range, tick spacing and large step from the mixer. A mixer that has not
// answered yet gets them again when it does.
void frmMixer::setUpSlider()
{
    if (!m_volume)
        m_volume = std::make_unique<cVolume>();
    // Asked before the reads: an answer that comes in between must still
    // bring the range.
    const bool answered = m_volume->hasAnswered();
    rt::ignoreErrors([this] { sldMain->setRange(m_volume->VolumeMin(), m_volume->VolumeMax()); });
    rt::ignoreErrors([this] {
        const int spacing = mixerlogic::tickSpacing(sldMain->minimum(), sldMain->maximum());
        sldMain->setTickInterval(spacing);
        sldMain->setPageStep(spacing);
    });
    if (!answered) {
        m_volume->whenAnswered([this] {
            forms::handle(this, [this] {
                setUpSlider();
                update();
            });
        });
    }
}

void frmMixer::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    forms::handle(this, [this] { Form_Paint(); });
}

// Runs at every repaint, so the slider follows what other programs do to the
// volume.
void frmMixer::Form_Paint()
{
    if (!m_volume)
        return;
    rt::ignoreErrors([this] {
        sldMain->setValue(mixerlogic::positionForLevel(sldMain->maximum(), m_volume->VolumeLevel()));
    });
    rt::ignoreErrors([this] {
        lblMain->setText(mixerlogic::percentText(m_volume->VolumeLevel(), m_volume->VolumeMax()));
        lblMain->adjustSize();
    });
}

void frmMixer::sldMain_Scroll()
{
    if (!m_volume)
        return;
    m_volume->setVolumeLevel(mixerlogic::levelForPosition(sldMain->maximum(), sldMain->sliderPosition()));
    showPercentage();
}

// Without a mixer the percentage is undefined and the label stays as it is.
void frmMixer::showPercentage()
{
    if (const auto text = mixerlogic::percentTextIfDefined(m_volume->VolumeLevel(), m_volume->VolumeMax())) {
        lblMain->setText(*text);
        lblMain->adjustSize();
    }
}

void frmMixer::Form_KeyPress(int keyAscii)
{
    const mixerlogic::KeyOutcome outcome = mixerlogic::keyTyped(chkVolMute->isChecked(), keyAscii);
    if (outcome.unmuteNow && m_volume)
        m_volume->setVolumeMute(false);
    chkVolMute->setChecked(outcome.checked);
}

void frmMixer::Command1_Click()
{
    settings::writeInt(settings::ScreensaverSoundMutePreference, chkVolMute->isChecked() ? 1 : 0);
    accept();
}

void frmMixer::Command2_Click()
{
    reject();
}

void frmMixer::mnuClose_Click()
{
    Command1_Click();
}

// Unload: the dialog's mixer goes with it.
void frmMixer::done(int result)
{
    rt::ignoreErrors([this] { m_volume.reset(); });
    QDialog::done(result);
}
