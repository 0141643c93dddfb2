#include "screens/saverform.h"

#include "platform/core/conversions.h"
#include "platform/core/guardlink.h"
#include "platform/core/runtimeerror.h"
#include "platform/cursorcounter.h"
#include "platform/formtimer.h"
#include "platform/handler.h"
#include "platform/hostwindow.h"
#include "platform/inputgrab.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "screens/gradient.h"
#include "platform/passworddialog.h"
#include "platform/stayontop.h"
#include "screens/saverhost.h"
#include "settings/hostregistry.h"
#include "settings/settingskeys.h"
#include "sound/muteprefs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

VideoChoice::Playlist editorPlaylist()
{
    // Asking the editor for its list loads it, hidden, when it is not loaded.
    return {[] { return frmFileLister::get()->listCount(); },
            [](int i) { return frmFileLister::get()->listItem(i); }};
}

} // namespace

SaverForm::SaverForm(MediaPlayer::PictureSize pictureSize)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    , m_choice(editorPlaylist(),
               {[this](const QString &name) { ActiveMovie1->setFileName(name); },
                [this] { return ActiveMovie1->fileName(); }},
               m_random)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(videoscr::MainFormCaption);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Inside a host's window the host owns the input (clicks and keys go to
    // it) and the stacking: a child window asks the window manager nothing.
    if (hosted())
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    Timer2 = new FormTimer(this);
    m_grab = new InputGrab(this);

    ActiveMovie1 = new MediaPlayer(pictureSize, this);
    ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
    connect(ActiveMovie1, &MediaPlayer::positionChange, this, [this] { ActiveMovie1_PositionChange(); });
    connect(ActiveMovie1, &MediaPlayer::clipFailed, this, &SaverForm::clipCannotPlay);
    connect(ActiveMovie1, &MediaPlayer::pictureSized, this, [this] {
        m_choice.clipPlays();
        // The full-screen player's window comes up with the picture: the
        // guard's cover goes under whatever is on top now.
        if (m_stayOnTop)
            guardlink::covered(stacking::topmostOwnWindow());
    });
    connect(ActiveMovie1, &MediaPlayer::clicked, this, &SaverForm::playerClickOrKey);
    connect(ActiveMovie1, &MediaPlayer::keyPressed, this, &SaverForm::playerClickOrKey);
    connect(ActiveMovie1, &MediaPlayer::mouseMoved, this,
            [this](int, int, double x, double y) { playerMouseMove(x, y); });
}

SaverForm::~SaverForm()
{
    // Whatever way the form goes, the pointer comes back and input is free.
    while (cursorCount() < 0)
        ShowCursor(true);
    m_grab->release();
}

void SaverForm::Load()
{
    QPointer<SaverForm> self(this);
    // Each host window has a screen of its own; only the screen saver on the screen is single.
    if (!hosted())
        m_screenLock.acquire();
    Form_Load();
    if (!self || m_unloaded || rt::ending())
        return;
    if (hosted()) {
        showInHost();
        return;
    }
    show();
    // Mapping a window puts it on top; a form sent to the back goes there again.
    if (m_sentToBack) {
        lower();
    } else {
        raise();
        activateWindow();
        setFocus();
    }
    if (m_runningFlag) {
        m_grab->grab(this);
        // A locked screen stays above whatever maps later; a guard keeps
        // its own cover under it in case this process goes.
        m_stayOnTop = new StayOnTop(this);
        guardlink::covered(stacking::topmostOwnWindow());
    }
}

bool SaverForm::hosted()
{
    return hostwin::standIn() != 0;
}

void SaverForm::showInHost()
{
    const hostwin::WindowId host = hostwin::standIn();
    if (!hostwin::adopt(this, host, geometry())) {
        unloadFromOutside();
        return;
    }
    if (m_sentToBack)
        lower();
    // The host ends the screen by ending the program, or by destroying its window.
    auto *watch = new hostwin::Watch(host, HostWatchIntervalMs, this);
    connect(watch, &hostwin::Watch::gone, this, &SaverForm::unloadFromOutside);
}

void SaverForm::firstPlaylistPick(settings::Reader reader)
{
    using namespace settings;
    m_choice.setFlags(readBoolean(PlaySingleFile, reader), readText(VideoFile, Reader::PlaybackStoredName));
    m_choice.firstPick(readBoolean(PlayInRandomOrder, reader));
}

void SaverForm::setTopmost()
{
    // The window flags keep it above every managed window; raise it now too.
    raise();
}

void SaverForm::loadBlockRest()
{
    auto &module = videoscr::module();
    const QString text = videoscr::ReadRegistryText(hostreg::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"),
                                                    QStringLiteral("ScreenSaveUsePassword"));
    module.UsePassword = rt::cint(rt::val(text));
    videoscr::GetOsPlatform();
    if (passwordRuleHolds())
        m_runningFlag = true; // input is grabbed once the window is mapped
    // A host shows or hides the pointer over its own window.
    if (hosted())
        return;
    while (ShowCursor(false) >= -50) {
    }
}

bool SaverForm::passwordRuleHolds() const
{
    const auto &module = videoscr::module();
    return module.PlatformId != 2 && module.UsePassword != 0;
}

void SaverForm::showCursorAgain()
{
    while (ShowCursor(true) <= 50) {
    }
}

void SaverForm::clearRunningFlag()
{
    if (passwordRuleHolds()) {
        m_grab->release();
        delete m_stayOnTop;
        m_stayOnTop = nullptr;
        m_runningFlag = false;
    }
}

void SaverForm::coverScreen()
{
    setGeometry(QRect(QPoint(0, 0), rt::screenPixels()));
}

void SaverForm::sendToBack()
{
    m_sentToBack = true;
    lower();
}

void SaverForm::StopAndExit(bool stopPlayer, bool unloadPlaylist)
{
    rt::ignoreErrorsStepByStep({
        [&] {
            if (stopPlayer)
                ActiveMovie1->stop();
        },
        [&] {
            if (unloadPlaylist)
                frmFileLister::unload();
        },
        [&] { close(); },
    });
}

void SaverForm::noVideoExit(const QString &message)
{
    m_inNoVideoExit = true;
    close();
    m_inNoVideoExit = false;
    rt::msgBox(message, rt::MsgBoxInformation, rt::SoftwareTitle);
    rt::endProgram(0);
}

bool SaverForm::QueryUnload()
{
    if (!passwordRuleHolds())
        return true;
    showCursorAgain();
    // The dialog needs the keyboard; the grab lets the program's own windows have it.
    const bool accepted = PasswordDialog::verify(this);
    // Ended from outside while the question was up: the unload has run.
    if (m_unloaded)
        return false;
    if (accepted) {
        guardlink::mayEnd();
        return true;
    }
    while (ShowCursor(false) >= -50) {
    }
    passwordRefused();
    return false;
}

void SaverForm::Form_Unload()
{
    showCursorAgain();
    clearRunningFlag();
    storeForNextRun();
    RestoreSystemMutePreference();
    frmFileLister::unload();
}

void SaverForm::unloadFromOutside()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    rt::handler([this] { Form_Unload(); });
    close();
}

void SaverForm::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // One password question at a time, however much input arrives meanwhile.
    if (m_inQueryUnload) {
        event->ignore();
        return;
    }
    event->ignore();
    rt::handler([&] {
        m_inQueryUnload = true;
        const bool allowed = QueryUnload();
        m_inQueryUnload = false;
        if (!allowed)
            return;
        m_unloaded = true;
        Form_Unload();
        event->accept();
    });
    // An end from outside during the question, or a program ending anyway, lets the form go.
    if (rt::ending() || m_unloaded)
        event->accept();
}

void SaverForm::ensureCanvas()
{
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (m_canvas.size() == wanted)
        return;
    // The persistent image grows with the form; new parts take the background colour.
    QImage grown(wanted, QImage::Format_RGB32);
    grown.fill(m_backColor);
    if (!m_canvas.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_canvas);
    }
    m_canvas = grown;
}

void SaverForm::setBackColor(const QColor &colour)
{
    m_backColor = colour;
    ensureCanvas();
    m_canvas.fill(colour);
    update();
}

void SaverForm::paintGradientFromLevels()
{
    using namespace settings;
    const std::int16_t red = readInt16(RedLevel, Reader::Playback);
    const std::int16_t green = readInt16(GreenLevel, Reader::Playback);
    const std::int16_t blue = readInt16(BlueLevel, Reader::Playback);
    gradient::StartColour c = gradient::randomStart(red, green, blue, m_random);
    ensureCanvas();
    QPainter painter(&m_canvas);
    gradient::PaintGradient(painter, height() * rt::twipsPerPixelY(), width() * rt::twipsPerPixelX(), width(),
                            c.red, c.green, c.blue);
    painter.end();
    update();
}

void SaverForm::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void SaverForm::resizeEvent(QResizeEvent *event)
{
    ensureCanvas();
    QWidget::resizeEvent(event);
}

void SaverForm::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    event->accept();
}

void SaverForm::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        formClickOrKey();
}

void SaverForm::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // Only keys that give a character; Shift, Ctrl, an arrow or Delete do not.
    if (!event->text().isEmpty() && event->key() != Qt::Key_Delete)
        formClickOrKey();
}

void SaverForm::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (hosted())
        return;
    const QPointF p = event->position();
    bool ends = false;
    rt::ignoreErrors([&] { ends = m_formMouse.moved(p.x(), p.y(), m_mouseThreshold); });
    if (ends)
        StopAndExit(stopsPlayerOnExit());
}

void SaverForm::formClickOrKey()
{
    // Input never ends a screen inside a host's window: the host ends it.
    if (hosted())
        return;
    StopAndExit(false);
}

void SaverForm::playerClickOrKey()
{
    if (hosted())
        return;
    StopAndExit(stopsPlayerOnExit());
}

void SaverForm::clipCannotPlay()
{
    // One video played again and again has nothing to go on to.
    if (m_unloaded || rt::ending() || m_choice.singleFile())
        return;
    // A playlist entry that cannot play is passed over like a clip at its end.
    if (m_choice.clipFailed(ActiveMovie1->fileName()))
        ActiveMovie1_PositionChange();
}

void SaverForm::playerMouseMove(double x, double y)
{
    if (!testsPlayerMouseMove() || hosted())
        return;
    bool ends = false;
    rt::ignoreErrors([&] { ends = m_playerMouse.moved(x, y, m_mouseThreshold); });
    // The full-screen player's own movement leaves the playlist to the unload.
    if (ends)
        StopAndExit(stopsPlayerOnExit(), !stopsPlayerOnExit());
}
