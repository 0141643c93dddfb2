/*
 * A frameless stay-on-top window that paints the image and flag its owner holds, read by reference
 * at each repaint. present() either places it into a host's window with input passing through, or
 * covers the owner's screen and takes focus. paintVideoFrame is shared with the player widget.
 */
#include "player/fullscreenview.h"

#include "platform/hostwindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>

FullScreenView::FullScreenView(const QImage &frame, const bool &hasPicture, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_frame(frame)
    , m_hasPicture(hasPicture)
{
    setObjectName(QStringLiteral("fullScreenVideo"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void FullScreenView::present()
{
    // Inside a host's window the picture fills that window, and the host keeps the input.
    if (const hostwin::WindowId host = hostwin::standIn()) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        hostwin::adopt(this, host, QRect(QPoint(0, 0), hostwin::standInSize()));
        raise();
        return;
    }
    // The owner's screen is covered, or the primary screen when there is no owner.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
}

void FullScreenView::paintEvent(QPaintEvent *)
{
    paintVideoFrame(this, m_frame, m_hasPicture);
}

void paintVideoFrame(QWidget *surface, const QImage &frame, bool hasPicture)
{
    QPainter painter(surface);
    const QRect area = surface->rect();
    if (!hasPicture || frame.isNull()) {
        painter.fillRect(area, Qt::black);
        return;
    }
    // Frames are rendered at the surface's size in device pixels.
    const QRect picture(QPoint(0, 0), frame.deviceIndependentSize().toSize());
    painter.drawImage(picture.topLeft(), frame);
    // Only what the picture leaves uncovered is filled black, since opaque painting requires every
    // pixel to be drawn.
    const QRegion rest = QRegion(area).subtracted(picture);
    for (const QRect &r : rest)
        painter.fillRect(r, Qt::black);
}
