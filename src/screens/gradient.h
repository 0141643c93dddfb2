#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>
#include <vector>

class QPainter;
class Randomizer;

// The colour gradient behind the video: 63 horizontal bands from the top
// down, each 4 lower per channel than the one above.
namespace gradient {

inline constexpr int BandCount = 63;

struct Band
{
    QRect rect;   // both corners included
    QColor colour;
};

// The bands for a form of the given outer size in twips, whose width in
// pixels is `formWidthPixels`, starting from red, green, blue (each lowered
// as the bands are drawn; a channel above 255 shows as 255).
std::vector<Band> bands(double formHeightTwips, double formWidthTwips, int formWidthPixels,
                        std::int32_t &red, std::int32_t &green, std::int32_t &blue);

// Paints them, outline and fill, onto the form's surface.
void PaintGradient(QPainter &painter, double formHeightTwips, double formWidthTwips, int formWidthPixels,
                   std::int32_t &red, std::int32_t &green, std::int32_t &blue);

// The start colour of one repaint: each level times a fresh random number,
// re-seeded from the clock, nearest whole number (halves to even).
struct StartColour
{
    std::int32_t red, green, blue;
};
StartColour randomStart(std::int16_t redLevel, std::int16_t greenLevel, std::int16_t blueLevel, Randomizer &random);

} // namespace gradient
