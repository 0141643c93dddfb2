/*
 * Plays clips through an MpvController, shows the frames it finishes, and turns mouse and key
 * input over the picture into signals. For the full-screen size it also owns a FullScreenView that
 * paints the same m_frame and m_hasPicture by reference. surface() names whichever widget shows
 * the picture, and an event filter routes that view's resizes and input back here.
 * updateTargetSize runs after each size, show, hide or keep-picture change, so mpv renders at the
 * shown size in device pixels. The window's size follows the screen or the clip through
 * player::windowSizeFor.
 */
#include "player/mediaplayer.h"

#include "platform/hostwindow.h"
#include "platform/units.h"
#include "player/fullscreenview.h"
#include "player/mpvcontroller.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

int buttonMask(Qt::MouseButtons buttons)
{
    // Example: left and middle held give 1 | 4 = 5; shiftMask builds Shift, Ctrl and Alt the same
    // way.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

QSize screenSizeOf(const QWidget *widget)
{
    // Inside a host's window, that window is the screen.
    if (hostwin::standIn())
        return rt::screenPixels();
    // A widget not yet on a screen falls back to the primary screen; no screen at all gives an
    // empty size.
    const QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

MediaPlayer::MediaPlayer(PictureSize size, QWidget *parent)
    : QWidget(parent)
    , m_pictureSize(size)
    , m_controller(std::make_unique<MpvController>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Mouse movement over the picture is the player's, never its form's.
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    if (size == PictureSize::FullScreen) {
        // The view is a child of this player, so it is deleted with it; input it receives is
        // filtered here.
        m_fullScreen = new FullScreenView(m_frame, m_hasPicture, this);
        m_fullScreen->installEventFilter(this);
    }
    applyScreenSize();

    connect(m_controller.get(), &MpvController::videoSizeChanged, this, &MediaPlayer::onVideoSize);
    connect(m_controller.get(), &MpvController::frameReady, this, &MediaPlayer::onFrameReady);
    connect(m_controller.get(), &MpvController::clipFailed, this, &MediaPlayer::onClipFailed);
    connect(m_controller.get(), &MpvController::endOfClip, this, &MediaPlayer::positionChange);
    updateTargetSize();
}

MediaPlayer::~MediaPlayer()
{
    // The controller, with its render thread, goes first, while everything it reports to still
    // exists.
    m_controller.reset();
}

void MediaPlayer::setFileName(const QString &path)
{
    m_fileName = path;
    m_hasPicture = false;
    surface()->update();
    applyScreenSize();
    // Recorded after the screen sizing, so onVideoSize can tell whether the owner has resized the
    // window since.
    m_sizeAtOpen = size();
    // Bumping the number voids any clipFailed still queued for an earlier clip.
    ++m_clipNumber;
    m_controller->open(path);
}

double MediaPlayer::property16() const
{
    return m_controller->isPlayable() ? 1.0 : 0.0;
}

void MediaPlayer::run()
{
    m_controller->run();
}

void MediaPlayer::stop()
{
    m_controller->stop();
}

void MediaPlayer::zOrder()
{
    raise();
    if (m_fullScreen && m_fullScreen->isVisible()) {
        m_fullScreen->raise();
        m_fullScreen->activateWindow();
    }
}

void MediaPlayer::keepPictureSize()
{
    m_keepPicture = !player::followsClip(m_pictureSize) && !m_fullScreen;
    updateTargetSize();
}

QWidget *MediaPlayer::fullScreenWindow() const
{
    return m_fullScreen;
}

qint64 MediaPlayer::framesRendered() const
{
    return m_controller->framesRendered();
}

qint64 MediaPlayer::droppedFrames() const
{
    return m_controller->droppedFrames();
}

void MediaPlayer::onVideoSize(QSize clip)
{
    // The clip sizes the window unless its owner has sized it since the name was put.
    if (player::followsClip(m_pictureSize) && size() == m_sizeAtOpen) {
        resize(player::windowSizeFor(m_pictureSize, clip, screenSizeOf(this)));
        // Updated so that a later size from the same clip still resizes a window nobody has
        // touched.
        m_sizeAtOpen = size();
    }
    emit pictureSized(size());
}

void MediaPlayer::onFrameReady()
{
    if (!m_controller->takeFrame(m_frame))
        return;
    // The ratio makes paintVideoFrame draw the device-pixel frame at the surface's logical size.
    m_frame.setDevicePixelRatio(surface()->devicePixelRatioF());
    // A frame of the clip before, or of one that failed, is never shown.
    m_hasPicture = m_controller->isPlayable();
    surface()->update();
}

void MediaPlayer::onClipFailed()
{
    m_hasPicture = false;
    surface()->update();
    // A handler may put the next name; never from inside the put that failed.
    QMetaObject::invokeMethod(
        this,
        [this, clip = m_clipNumber] {
            if (clip == m_clipNumber)
                emit clipFailed();
        },
        Qt::QueuedConnection);
}

void MediaPlayer::applyScreenSize()
{
    if (!player::followsClip(m_pictureSize))
        resize(player::windowSizeFor(m_pictureSize, QSize(), screenSizeOf(this)));
}

QWidget *MediaPlayer::surface()
{
    return m_fullScreen ? static_cast<QWidget *>(m_fullScreen) : this;
}

void MediaPlayer::updateTargetSize()
{
    QSize target;
    // With the picture kept, the target is its design size; with no full-screen view, this
    // window's size; with the view shown, the view's size. With the view hidden it is empty, which
    // makes the renderer skip drawing while mpv goes on.
    if (m_keepPicture)
        target = player::windowSizeFor(m_pictureSize, QSize(), screenSizeOf(this));
    else if (!m_fullScreen)
        target = size();
    else if (m_fullScreen->isVisible())
        target = m_fullScreen->size();
    m_controller->setTargetSize(target * surface()->devicePixelRatioF());
}

bool MediaPlayer::event(QEvent *event)
{
    // Tab produces a character too; it must not move the focus away.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Handled here because QWidget::event would use Tab for focus movement before
            // keyPressEvent saw it.
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

bool MediaPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fullScreen) {
        // Resizes of the view retarget rendering; its input that handleInput takes stops here.
        if (event->type() == QEvent::Resize)
            updateTargetSize();
        else if (handleInput(event, m_fullScreen))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MediaPlayer::paintEvent(QPaintEvent *)
{
    // In the full-screen presentation the picture is shown in its own window.
    paintVideoFrame(this, m_frame, m_hasPicture && !m_fullScreen);
}

void MediaPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateTargetSize();
}

void MediaPlayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_fullScreen) {
        m_fullScreen->present();
        updateTargetSize();
    }
}

void MediaPlayer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_fullScreen) {
        m_fullScreen->hide();
        // The hidden view leaves an empty target, so mpv advances without drawing.
        updateTargetSize();
    }
}

void MediaPlayer::mousePressEvent(QMouseEvent *event)
{
    handleInput(event, this);
}

void MediaPlayer::mouseReleaseEvent(QMouseEvent *event)
{
    handleInput(event, this);
}

void MediaPlayer::mouseMoveEvent(QMouseEvent *event)
{
    handleInput(event, this);
}

void MediaPlayer::keyPressEvent(QKeyEvent *event)
{
    if (!handleInput(event, this))
        QWidget::keyPressEvent(event);
}

bool MediaPlayer::handleInput(QEvent *event, QWidget *over)
{
    // Each signal is raised last: its handler may end the form and this player.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A double click counts as a press, so it can end in a click too.
        m_pressed |= mouse->button();
        mouse->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool pressedHere = m_pressed.testFlag(mouse->button());
        m_pressed &= ~mouse->button();
        mouse->accept();
        // A click needs the button pressed through this player and released inside the rectangle
        // of `over`.
        if (pressedHere && over->rect().contains(mouse->position().toPoint()))
            emit clicked();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        mouse->accept();
        emit mouseMoved(buttonMask(mouse->buttons()), shiftMask(mouse->modifiers()), mouse->position().x(),
                        mouse->position().y());
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const QList<uint> text = key->text().toUcs4();
        // Shift, Ctrl, the arrows and the like produce no character; Delete
        // produces none on other systems either.
        if (text.isEmpty() || key->key() == Qt::Key_Delete)
            return false;
        key->accept();
        // Only the first code point of the text is reported.
        emit keyPressed(int(text.first()));
        return true;
    }
    default:
        return false;
    }
}
