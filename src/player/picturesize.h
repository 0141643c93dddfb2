#pragma once

#include <QSize>

namespace player {

// The picture sizes a player is built with; each video window uses one.
enum class PictureSize {
    ClipSize,
    DoubleClipSize,
    OneSixteenthScreen,
    OneFourthScreen,
    OneHalfScreen,
    FullScreen,
};

// Whether the window's size follows the clip (known once its first frame is
// decoded) rather than the screen.
bool followsClip(PictureSize size);

// The player window's size for a clip of `clip` pixels (display size) on a
// screen of `screen` pixels. The screen fractions are fractions of the
// screen's area with the screen's shape; the clip keeps its aspect inside.
QSize windowSizeFor(PictureSize size, QSize clip, QSize screen);

} // namespace player
