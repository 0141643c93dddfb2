#include "guard/lockcover.h"

#include "platform/core/screenlock.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {
// A pointer that a table or a draught nudges is not a user.
constexpr int MoveThreshold = 4;
} // namespace

LockCover::LockCover()
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
{
    // A second start of the screen saver sees a locked screen as a running one.
    setWindowTitle(ScreenLock::WindowCaption);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    showPointer(false);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->virtualGeometry());
}

void LockCover::showPointer(bool shown)
{
    setCursor(shown ? Qt::ArrowCursor : Qt::BlankCursor);
    m_firstPointer = {-1, -1};
}

void LockCover::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    emit inputArrived();
}

void LockCover::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit inputArrived();
}

void LockCover::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint p = event->globalPosition().toPoint();
    if (m_firstPointer.x() < 0) {
        m_firstPointer = p;
        return;
    }
    if ((p - m_firstPointer).manhattanLength() > MoveThreshold)
        emit inputArrived();
}
