#pragma once

#include <QString>

#include <optional>

// Rules of the settings dialog that need no window.
namespace configlogic {

// Widths of the interval box, in twips: one digit, and two or a number of
// milliseconds.
inline constexpr int NarrowIntervalBox = 200;
inline constexpr int WideIntervalBox = 315;

struct IntervalInSeconds
{
    QString text;
    int widthTwips = WideIntervalBox;
};

// The gradient interval as the dialog shows it: a whole number of seconds
// from 1 to 30 as that number, in the narrow box for one digit; any other
// value has no seconds form, and the box keeps its millisecond text.
std::optional<IntervalInSeconds> intervalInSeconds(int milliseconds);

// Check boxes of the dialog hold 0 (clear) or 1 (ticked); a stored value
// that is neither is an invalid property value (error 380).
bool checkBoxValue(int value);

} // namespace configlogic
