#pragma once

#include <QColor>

namespace testkit {

// True when each channel of `actual` is within `tolerance` of `expected`:
// decoding and scaling a video shift its solid colours a little.
bool near(QColor actual, QColor expected, int tolerance = 40);

} // namespace testkit
