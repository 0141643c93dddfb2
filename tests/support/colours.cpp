/*
 * Compares two colours channel by channel, ignoring alpha, so tests accept the small shifts
 * decoding brings.
 */
#include "support/colours.h"

#include <cstdlib>

namespace testkit {

bool near(QColor actual, QColor expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace testkit
