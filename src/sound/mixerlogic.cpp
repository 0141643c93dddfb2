/*
 * Holds the number and text rules behind the sound dialog's slider, percentage label and mute box,
 * with no widgets involved. Each integer helper widens to 64 bits before subtracting or dividing
 * and clamps the result back to 32 bits, so extreme inputs saturate instead of wrapping.
 */
#include "sound/mixerlogic.h"

#include "platform/core/conversions.h"
#include "platform/core/runtimeerror.h"

#include <algorithm>
#include <limits>

namespace mixerlogic {

namespace {

std::int32_t clampToInt32(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int32_t tickSpacing(std::int32_t minimum, std::int32_t maximum)
{
    return clampToInt32((std::int64_t(maximum) - minimum) / 10);
}

std::int32_t levelForPosition(std::int32_t sliderMaximum, std::int32_t position)
{
    return clampToInt32(std::int64_t(sliderMaximum) - position);
}

std::int32_t positionForLevel(std::int32_t sliderMaximum, std::int32_t level)
{
    return clampToInt32(std::int64_t(sliderMaximum) - level);
}

QString percentText(std::int32_t level, std::int32_t maximum)
{
    // A zero maximum raises an error instead of dividing: level 0 selects rt::ErrOverflow, and any
    // other level selects error 11.
    if (maximum == 0)
        throw rt::RuntimeError(level == 0 ? rt::ErrOverflow : 11);
    return rt::format(double(level) / double(maximum), u"##0 %");
}

std::optional<QString> percentTextIfDefined(std::int32_t level, std::int32_t maximum)
{
    if (maximum == 0)
        return std::nullopt;
    return percentText(level, maximum);
}

KeyOutcome keyTyped(bool checked, int keyAscii)
{
    // The first field is the box's new state and the second is whether to unmute now. A checked
    // box is unchecked by any character. An unchecked box is checked by any character except
    // capital S, which leaves it unchecked and unmutes the system at once.
    if (checked)
        return {false, false};
    if (keyAscii == CapitalS)
        return {false, true};
    return {true, false};
}

} // namespace mixerlogic
