#include "sound/frmmixer.h"

#include "platform/core/runtimeerror.h"
#include "platform/handler.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "settings/settingskeys.h"
#include "sound/cvolume.h"
#include "sound/mixerlogic.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace {

// The design, in twips.
constexpr double FormWidth = 2040;
constexpr double FormHeight = 3990;
constexpr double FrameLeft = 60;
constexpr double FrameGap = 30;
constexpr double SliderLeft = 120;
constexpr double SliderTop = 210;
constexpr double SliderWidth = 510;
constexpr double SliderHeight = 3375;
constexpr double ColumnLeft = 720;
constexpr double LabelTop = 330;
constexpr double CheckTop = 1080;
constexpr double CheckHeight = 285;
constexpr double ButtonWidth = 1095;
constexpr double ButtonHeight = 375;
constexpr double ButtonGap = 90;
constexpr double BottomMargin = 120;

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

int px(double twips)
{
    return rt::twipsToPixelsX(twips);
}

int py(double twips)
{
    return rt::twipsToPixelsY(twips);
}

} // namespace

frmMixer::frmMixer(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMixer"));
    createControls();
    rt::handler([this] { Form_Load(); });
}

frmMixer::~frmMixer() = default;

void frmMixer::createControls()
{
    setWindowTitle(QStringLiteral("Sound Control"));
    setFixedSize(px(FormWidth), py(FormHeight));

    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName(QStringLiteral("mnuBar"));
    mnuFile = mnuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuClose = mnuFile->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    const int menuHeight = mnuBar->sizeHint().height();
    mnuBar->setGeometry(0, 0, width(), menuHeight);

    Frame1 = new QGroupBox(QStringLiteral("Volume"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const int frameTop = menuHeight + py(FrameGap);
    Frame1->setGeometry(px(FrameLeft), frameTop, width() - 2 * px(FrameLeft), height() - frameTop - py(FrameGap));
    const double frameHeight = rt::pixelsToTwipsY(Frame1->height());

    sldMain = new QSlider(Qt::Vertical, Frame1);
    sldMain->setObjectName(QStringLiteral("sldMain"));
    sldMain->setGeometry(rt::twipsRect(SliderLeft, SliderTop, SliderWidth, SliderHeight));
    // Minimum at the top, as the volume reads top loudest; the keys move the
    // thumb the way their arrows point.
    sldMain->setInvertedAppearance(true);
    sldMain->setInvertedControls(true);
    sldMain->setTickPosition(QSlider::TicksRight);

    lblMain = new QLabel(QStringLiteral("lblMain"), Frame1);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    lblMain->setAlignment(Qt::AlignCenter);
    lblMain->move(px(ColumnLeft), py(LabelTop));
    lblMain->adjustSize();

    chkVolMute = new QCheckBox(QStringLiteral("Mute"), Frame1);
    chkVolMute->setObjectName(QStringLiteral("chkVolMute"));
    chkVolMute->setGeometry(rt::twipsRect(ColumnLeft, CheckTop, ButtonWidth, CheckHeight));

    const double cancelTop = frameHeight - BottomMargin - ButtonHeight;
    Command1 = new QPushButton(QStringLiteral("&Ok"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rt::twipsRect(ColumnLeft, cancelTop - ButtonGap - ButtonHeight, ButtonWidth, ButtonHeight));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(rt::twipsRect(ColumnLeft, cancelTop, ButtonWidth, ButtonHeight));
    // Tab order as the controls were placed.
    setTabOrder(sldMain, chkVolMute);
    setTabOrder(chkVolMute, Command2);
    setTabOrder(Command2, Command1);

    // Key preview: every key typed in the dialog reaches the form first.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Scroll: only what the user does to the slider, never a value the
    // dialog shows; the new position is already in sliderPosition().
    connect(sldMain, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction)
            rt::handler([this] { sldMain_Scroll(); });
    });
    connect(Command1, &QPushButton::clicked, this, [this] { rt::handler([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { rt::handler([this] { Command2_Click(); }); });
    connect(mnuClose, &QAction::triggered, this, [this] { rt::handler([this] { mnuClose_Click(); }); });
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
            rt::handler([this] {
                setUpSlider();
                update();
            });
        });
    }
}

void frmMixer::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    rt::handler([this] { Form_Paint(); });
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

void frmMixer::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // The dialog has no default button: a shown dialog would make one of the
    // first button after the focus, and Enter typed on the slider would
    // close it. A button that has the focus still answers Enter.
    if (visible) {
        for (QPushButton *button : {Command1, Command2}) {
            if (!button->hasFocus())
                button->setDefault(false);
        }
    }
}

void frmMixer::keyPressEvent(QKeyEvent *event)
{
    // Escape closes nothing here: only the buttons, the menu and the close box do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmMixer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Handled once, where the key arrives first: the focused control (or
        // the form when none has the focus), not again as it travels up.
        QWidget *focus = focusWidget();
        const bool firstStop = watched == (focus ? static_cast<QObject *>(focus) : this);
        const QString text = key->text();
        if (firstStop && text.size() == 1 && text[0] != u'\t' && text[0].unicode() < 256
            && !leftOutOfKeyRule(*key, focus))
            rt::handler([&] { Form_KeyPress(text[0].unicode()); });
        return false; // the key goes on, unchanged, to the control
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == sldMain || watched == chkVolMute)) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            const QString &help = watched == sldMain ? SliderHelp : MuteHelp;
            rt::handler([&] { rt::msgBox(help, rt::MsgBoxInformation, rt::SoftwareTitle, this); });
        }
    }
    return QDialog::eventFilter(watched, event);
}
