/*
 * Moves the floating video window's corner by its steps each tick and flips a step's sign at an
 * edge of the area. It also jumps the window to a random place, and checks a remembered place
 * against the screen.
 */
#include "screens/floatingmotion.h"

#include "platform/core/randomizer.h"

void FloatingMotion::step(QSizeF window, QRectF area)
{
    left = float(left + horizontalStep);
    top = float(top + verticalStep);
    // A bounce sets a step to 1 or -1, so the horizontal step of 2 holds only until the first left
    // or right turn.
    if (left < area.left())
        horizontalStep = 1;
    if (left + window.width() > area.left() + area.width())
        horizontalStep = -1;
    if (top < area.top())
        verticalStep = 1;
    if (top + window.height() > area.top() + area.height())
        verticalStep = -1;
}

void FloatingMotion::placeAtRandom(QSizeF window, QRectF area, Randomizer &random)
{
    const double r1 = random.rnd();
    const double r2 = random.rnd();
    // Example: an area 600 high, a window 240 high and r1 = 0.5 give top = 180.
    top = float((area.height() - window.height()) * r1);
    left = float((area.width() - window.width()) * r2);
}

QPointF restoredPosition(float top, float left, QSize screen)
{
    if (top > screen.height() || left > screen.width())
        return QPointF(0, 0);
    return QPointF(left, top);
}
