#pragma once

// The two play-order option buttons of the playlist editor ("In Order Of
// Selection" and "In Random Order") and how each editing action sets them
// from the number of entries it leaves.
struct PlayOrderOptions
{
    bool orderSelected = false;
    bool orderEnabled = false;
    bool randomSelected = false;
    bool randomEnabled = false;

    bool operator==(const PlayOrderOptions &) const = default;
};

enum class PlayOrderRule {
    OnLoad,          // before the stored "PlayInRandomOrder" is applied
    AfterAddingOne,
    AfterAddingAll,
    AfterRemoving,
};

// The options after `rule` with `count` entries in the list; what a rule
// leaves unchanged is taken from `current`. Selecting one button deselects
// the other, so the result is always the final state of both.
PlayOrderOptions applyPlayOrderRule(PlayOrderRule rule, int count, PlayOrderOptions current);
