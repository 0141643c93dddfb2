#pragma once

#include <cstdint>

// Whether a mouse movement ends the screen saver. The first event after
// load only records the position; every later one ends it when the pointer
// moved more than the threshold along either axis since the event before.
class MouseTest
{
public:
    // Returns true when this movement ends the screen saver. The position is
    // recorded in every case.
    bool moved(double x, double y, std::int16_t threshold);

private:
    bool m_seen = false;
    std::int16_t m_lastX = 0;
    std::int16_t m_lastY = 0;
};
