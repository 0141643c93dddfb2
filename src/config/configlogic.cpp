/*
 * Settings-dialog rules that need no widgets; a bad check-box value throws a runtime error.
 */
#include "config/configlogic.h"

#include "platform/core/runtimeerror.h"

namespace configlogic {

std::optional<IntervalInSeconds> intervalInSeconds(int milliseconds)
{
    // For example, 5000 gives "5" in the narrow box, 12000 gives "12" in the wide box, and 1500
    // gives nothing.
    if (milliseconds < 1000 || milliseconds > 30000 || milliseconds % 1000 != 0)
        return std::nullopt;
    const int seconds = milliseconds / 1000;
    return IntervalInSeconds{QString::number(seconds), seconds < 10 ? NarrowIntervalBox : WideIntervalBox};
}

bool checkBoxValue(int value)
{
    if (value != 0 && value != 1)
        throw rt::RuntimeError(rt::ErrInvalidPropertyValue);
    return value == 1;
}

} // namespace configlogic
