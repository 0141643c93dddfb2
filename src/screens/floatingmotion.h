#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cstdint>

class Randomizer;

// The floating video window's motion: a step per tick that turns at the
// form's edges, a jump to a random place, and the restore of the place
// remembered from the last run. Positions are single-precision pixels.
class FloatingMotion
{
public:
    float left = 0;
    float top = 0;
    std::int16_t horizontalStep = 2; // 2 until the first left or right bounce
    std::int16_t verticalStep = 1;

    // One tick: move by the steps, then turn at the edges of `area` (the
    // form's client area). A window wider than the area drifts left, a
    // taller one up.
    void step(QSizeF window, QRectF area);

    // A random place inside `area`: top first, then left.
    void placeAtRandom(QSizeF window, QRectF area, Randomizer &random);

    QPointF position() const { return QPointF(left, top); }
};

// The remembered place, reset to 0, 0 when its top lies below the screen's
// height or else its left beyond the screen's width (in pixels).
QPointF restoredPosition(float top, float left, QSize screen);
