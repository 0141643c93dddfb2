/*
 * Paints the drag utility's pictures with antialiasing onto 32 by 32 transparent pixmaps that the
 * functions return.
 */
#include "copy/copypictures.h"

#include <QPainter>
#include <QPainterPath>

namespace copypictures {

namespace {
constexpr int Size = 32;

QPixmap blank()
{
    QPixmap pixmap(Size, Size);
    // Transparent fill lets everything outside the drawn shapes show what lies beneath.
    pixmap.fill(Qt::transparent);
    return pixmap;
}
} // namespace

QPixmap cdromPointer()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred at (12, 12) rather than the middle (16, 16), so the bright spot sits up and to the
    // left.
    QRadialGradient shine(QPointF(12, 12), 18);
    shine.setColorAt(0, QColor(245, 245, 255));
    shine.setColorAt(0.5, QColor(190, 205, 235));
    shine.setColorAt(1, QColor(150, 160, 200));
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.setBrush(shine);
    // Half-pixel offsets put the 1-pixel pen on pixel centres, so the disc spans 2.5 to 29.5 with
    // crisp edges.
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setBrush(QColor(235, 235, 240));
    p.drawEllipse(QRectF(11.5, 11.5, 9, 9));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(14, 14, 4, 4));
    return pixmap;
}

QPixmap trashCan()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge(60, 60, 60);
    const QColor body(170, 175, 180);
    p.setPen(QPen(edge, 1.2));
    // Lid and handle.
    p.setBrush(body.lighter(115));
    p.drawRoundedRect(QRectF(5.5, 6.5, 21, 3.5), 1, 1);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12.5, 3.5, 7, 3), 1, 1);
    // The can, narrowing to its foot.
    QPainterPath can;
    can.moveTo(7.5, 11);
    can.lineTo(24.5, 11);
    can.lineTo(22.5, 29);
    can.lineTo(9.5, 29);
    can.closeSubpath();
    p.setBrush(body);
    p.drawPath(can);
    // Ribs.
    p.setPen(QPen(edge, 1));
    for (double x : {12.5, 16.0, 19.5})
        p.drawLine(QPointF(x, 13.5), QPointF(x + (x - 16.0) * 0.15, 26.5));
    return pixmap;
}

} // namespace copypictures
