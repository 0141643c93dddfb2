/*
 * Maps an editing rule and the number of entries it leaves to one of four fixed button states.
 * Parts of `current` are kept only where a rule leaves them alone.
 */
#include "playlist/playorderrules.h"

namespace {

// Neither button is selected nor enabled.
constexpr PlayOrderOptions bothOff{false, false, false, false};
// In order, random not offered.
constexpr PlayOrderOptions orderOnly{true, true, false, false};
// In order, random offered.
constexpr PlayOrderOptions orderOfTwo{true, true, false, true};
// Random chosen, in order offered.
constexpr PlayOrderOptions randomOfTwo{false, true, true, true};

} // namespace

PlayOrderOptions applyPlayOrderRule(PlayOrderRule rule, int count, PlayOrderOptions current)
{
    switch (rule) {
    case PlayOrderRule::OnLoad:
        if (count <= 0)
            return bothOff;
        // For example, one or two entries give orderOnly, while three or more offer random as
        // well.
        return count <= 2 ? orderOnly : orderOfTwo;

    case PlayOrderRule::AfterAddingOne:
        if (count <= 1)
            return current;
        if (count == 2) {
            // Adding a second entry selects in order but keeps random's enabled flag as it was.
            PlayOrderOptions next = orderOnly;
            next.randomEnabled = current.randomEnabled;
            return next;
        }
        return orderOfTwo;

    case PlayOrderRule::AfterAddingAll:
    case PlayOrderRule::AfterRemoving:
        if (count <= 1)
            return bothOff;
        if (count == 2)
            return orderOnly;
        if (count == 3)
            return randomOfTwo;
        return rule == PlayOrderRule::AfterAddingAll ? orderOfTwo : current;
    }
    return current;
}
