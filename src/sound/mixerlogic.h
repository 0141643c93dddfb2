#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The sound dialog's rules, apart from its window.
namespace mixerlogic {

// Tick spacing and large step of the slider: a tenth of its range, in whole
// steps (0..65535 gives 6553).
std::int32_t tickSpacing(std::int32_t minimum, std::int32_t maximum);

// The slider's top is loudest: the level a position stands for, and the
// position that shows a level. Both are "maximum - the other".
std::int32_t levelForPosition(std::int32_t sliderMaximum, std::int32_t position);
std::int32_t positionForLevel(std::int32_t sliderMaximum, std::int32_t level);

// The volume label: level / maximum in the format "##0 %" (0.75 gives
// "75 %"). A maximum of 0 raises the run time's error (6 for 0/0, 11 for a
// division by zero), as the division itself would.
QString percentText(std::int32_t level, std::int32_t maximum);
// The same, empty when the percentage is undefined (no mixer: maximum 0).
std::optional<QString> percentTextIfDefined(std::int32_t level, std::int32_t maximum);

// A character typed anywhere in the dialog: what becomes of the "Mute" box,
// and whether the system is unmuted at once.
struct KeyOutcome
{
    bool checked = false;
    bool unmuteNow = false;
};
KeyOutcome keyTyped(bool checked, int keyAscii);

// Character code of the capital S, which unmutes instead of checking the box.
inline constexpr int CapitalS = 83;

} // namespace mixerlogic
