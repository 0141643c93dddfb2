/*
 * Decides from successive pointer positions whether the mouse moved far enough to end the screen
 * saver.
 */
#include "screens/mousetest.h"

#include "platform/core/conversions.h"

#include <cmath>

bool MouseTest::moved(double x, double y, std::int16_t threshold)
{
    bool ends = false;
    if (m_seen) {
        const float dx = float(std::fabs(x - m_lastX));
        const float dy = float(std::fabs(y - m_lastY));
        ends = dx > threshold || dy > threshold;
    }
    m_seen = true;
    // Stored rounded, so the next distance is measured from the rounded point.
    m_lastX = rt::cint(x);
    m_lastY = rt::cint(y);
    return ends;
}
