/*
 * Draws the program's pictures with QPainter on premultiplied ARGB images: a logo with a film
 * strip and name, a square icon, and a hand pointer. The logo and the icon share one emblem
 * routine and the same two gradient colours, so both show the same mark at any scale. drawEmblem
 * places everything as fractions of the square's side, and windowIcon collects iconImage at
 * several sizes into one QIcon.
 */
#include "config/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace art {

namespace {

// Each gradient runs from Sky at the top to Night at the bottom.
const QColor Night(16, 32, 72);
const QColor Sky(40, 96, 176);
const QColor Amber(250, 190, 60);

// A ring with a tail (the Q) around a play sign, in a square of side `side`
// at `origin`.
void drawEmblem(QPainter &p, QPointF origin, qreal side)
{
    // Every coordinate is a fraction of side, so the emblem scales: the ring is inset by 0.12 on
    // each side (0.12 + 0.76 + 0.12 = 1); for side 64 it spans 7.68 to 56.32.
    const QRectF ring(origin.x() + side * 0.12, origin.y() + side * 0.12, side * 0.76, side * 0.76);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, side * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(ring);
    // The tail runs diagonally down and right from 0.66 to 0.90 of the side, out of the ring's
    // lower right.
    p.drawLine(QPointF(origin.x() + side * 0.66, origin.y() + side * 0.66),
               QPointF(origin.x() + side * 0.90, origin.y() + side * 0.90));
    QPainterPath play;
    // The play triangle points right, from x 0.42 to 0.68, with its tip at 0.50 so it is centred
    // vertically.
    play.moveTo(origin.x() + side * 0.42, origin.y() + side * 0.34);
    play.lineTo(origin.x() + side * 0.68, origin.y() + side * 0.50);
    play.lineTo(origin.x() + side * 0.42, origin.y() + side * 0.66);
    play.closeSubpath();
    // The pen is cleared so the triangle is a plain amber fill with no white outline.
    p.setPen(Qt::NoPen);
    p.setBrush(Amber);
    p.drawPath(play);
}

// The sprocket holes of a film strip along one edge.
void drawSprockets(QPainter &p, const QRectF &band)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 236, 245));
    // Holes are half the band's height, spaced 2.2 holes apart and starting 0.6 holes in; for a
    // 12-pixel band that gives 6-pixel holes every 13.2 pixels from x 3.6, stopping before a hole
    // would cross the right edge.
    const qreal hole = band.height() * 0.5;
    const qreal step = hole * 2.2;
    for (qreal x = band.left() + hole * 0.6; x + hole < band.right(); x += step)
        p.drawRoundedRect(QRectF(x, band.top() + (band.height() - hole) / 2, hole, hole), hole * 0.25, hole * 0.25);
}

} // namespace

QPixmap logo(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The black fill is what stays visible behind the sprocket holes in both bands.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, size.width(), size.height());
    // Each sprocket band takes 12% of the height, top and bottom, and the gradient fills only the
    // part between them.
    const qreal band = all.height() * 0.12;

    QLinearGradient sky(all.topLeft(), all.bottomLeft());
    sky.setColorAt(0, Sky);
    sky.setColorAt(1, Night);
    p.fillRect(all.adjusted(0, band, 0, -band), sky);
    drawSprockets(p, QRectF(0, 0, all.width(), band));
    drawSprockets(p, QRectF(0, all.height() - band, all.width(), band));

    // The emblem takes 62% of the middle height and sits 3% of the height below the top band; for
    // a height of 200 the band is 24, the middle 152 and the side 94.24.
    const qreal side = (all.height() - 2 * band) * 0.62;
    drawEmblem(p, QPointF((all.width() - side) / 2, band + all.height() * 0.03), side);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setBold(true);
    // Pixel size is 13% of the height, but never below 8.
    name.setPixelSize(qMax(8, int(all.height() * 0.13)));
    p.setFont(name);
    p.setPen(Qt::white);
    // The name starts under the emblem after the same 3% gap and may use the rest of the space
    // above the bottom band.
    const QRectF text(0, band + side + all.height() * 0.03, all.width(), all.height() - 2 * band - side - all.height() * 0.03);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("QUORLIX"));
    p.end();
    return QPixmap::fromImage(image);
}

QImage iconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A transparent start leaves the corners outside the rounded square clear.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size);
    sky.setColorAt(0, Sky);
    sky.setColorAt(1, Night);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    // Offsetting by half a pixel and shrinking by one keeps the antialiased edge inside the image;
    // the corner radius is 18% of the side.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.18, size * 0.18);
    drawEmblem(p, QPointF(0, 0), size);
    p.end();
    return image;
}

QIcon windowIcon()
{
    QIcon icon;
    // Five sizes, so the platform can take the one closest to what it needs.
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(iconImage(size)));
    return icon;
}

QCursor handCursor()
{
    constexpr int Size = 32;
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The hand is drawn in shape units scaled by 1.35 and shifted, so it fits the 32-pixel image.
    p.translate(3.5, 0.5);
    p.scale(1.35, 1.35);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(4, 0, 4, 13), 2, 2);   // the pointing finger
    hand.addRoundedRect(QRectF(8, 7, 3.6, 7), 1.8, 1.8);
    hand.addRoundedRect(QRectF(11.2, 8, 3.6, 6.5), 1.8, 1.8);
    hand.addRoundedRect(QRectF(14.4, 9, 3.2, 6), 1.6, 1.6);
    hand.addRoundedRect(QRectF(4, 10, 13.6, 10), 3, 3); // the palm
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-1, 0, 7, 3.6), 1.8, 1.8);
    // The thumb is rotated 40 degrees about its own origin and then moved to (0.5, 10.5);
    // simplified() removes the inner overlaps, so the outline follows only the outer edge.
    hand = hand.united(QTransform().translate(0.5, 10.5).rotate(40).map(thumb));
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.end();
    // The hot spot (9, 1) is the finger's top-left corner: its left edge at 4 maps to 4 × 1.35 +
    // 3.5 = 8.9, and its top at 0 maps to 0.5.
    return QCursor(QPixmap::fromImage(image), 9, 1);
}

} // namespace art
