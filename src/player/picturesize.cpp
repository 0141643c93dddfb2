/*
 * Picks the video window's size from a picture size: the clip's display size or twice it, or a
 * fraction of the screen's area that keeps the screen's shape.
 */
#include "player/picturesize.h"

#include <cmath>

namespace player {

bool followsClip(PictureSize size)
{
    return size == PictureSize::ClipSize || size == PictureSize::DoubleClipSize;
}

namespace {

// A fraction of the screen's area: each side scaled by its square root.
QSize areaFraction(QSize screen, double fraction)
{
    // Each side is scaled by the square root of the fraction. A quarter of 1920x1080 halves each
    // side to 960x540; a half scales each side by about 0.7071, giving 1358x764.
    const double side = std::sqrt(fraction);
    return QSize(int(std::lround(screen.width() * side)), int(std::lround(screen.height() * side)));
}

} // namespace

QSize windowSizeFor(PictureSize size, QSize clip, QSize screen)
{
    switch (size) {
    case PictureSize::ClipSize:
        return clip;
    case PictureSize::DoubleClipSize:
        return clip * 2;
    case PictureSize::OneSixteenthScreen:
        return areaFraction(screen, 1.0 / 16);
    case PictureSize::OneFourthScreen:
        return areaFraction(screen, 1.0 / 4);
    case PictureSize::OneHalfScreen:
        return areaFraction(screen, 1.0 / 2);
    case PictureSize::FullScreen:
        return screen;
    }
    // Reached only for a value outside the listed enumerators.
    return clip;
}

} // namespace player
