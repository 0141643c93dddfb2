/*
 * Builds the background gradient as a list of bands of one colour each, then paints them. The
 * caller's channel values are lowered in place, so the values after the last band come back to it.
 * randomStart gives the start colour for each repaint.
 */
#include "screens/gradient.h"

#include "platform/core/conversions.h"
#include "platform/core/randomizer.h"

#include <QPainter>

#include <algorithm>

namespace gradient {

std::vector<Band> bands(double formHeightTwips, double formWidthTwips, int formWidthPixels,
                        std::int32_t &red, std::int32_t &green, std::int32_t &blue)
{
    // Example: a form 9000 twips high gives h = 10, so the bands cover rows 0 to 630, each sharing
    // its bottom row with the next one's top.
    const int h = rt::cint(formHeightTwips / 900.0);
    // The right edge lies well beyond the form; a width beyond 16 bits is
    // replaced by the form's own width.
    const int x1 = 0;
    int x2 = formWidthTwips <= 32767.0 ? rt::cint(formWidthTwips) : formWidthPixels;
    x2 = std::max(x2, formWidthPixels);
    int y1 = 0;
    int y2 = y1 + h;
    std::vector<Band> out;
    out.reserve(BandCount);
    for (int i = 0; i < BandCount; ++i) {
        const std::int32_t colour = rt::rgb(red, green, blue);
        out.push_back(Band{QRect(QPoint(x1, y1), QPoint(x2, y2)),
                           QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff)});
        // Lowered after the band is added, so the first band has the start colour; a channel stops
        // at 0 rather than going negative.
        red = std::max(red - 4, 0);
        green = std::max(green - 4, 0);
        blue = std::max(blue - 4, 0);
        y1 = y2;
        y2 = y1 + h;
    }
    return out;
}

void PaintGradient(QPainter &painter, double formHeightTwips, double formWidthTwips, int formWidthPixels,
                   std::int32_t &red, std::int32_t &green, std::int32_t &blue)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const Band &band : bands(formHeightTwips, formWidthTwips, formWidthPixels, red, green, blue))
        painter.fillRect(band.rect, band.colour);
    painter.restore();
}

StartColour randomStart(std::int16_t redLevel, std::int16_t greenLevel, std::int16_t blueLevel, Randomizer &random)
{
    random.randomize();
    const double r1 = random.rnd();
    const double r2 = random.rnd();
    const double r3 = random.rnd();
    return StartColour{rt::clng(redLevel * r1), rt::clng(greenLevel * r2), rt::clng(blueLevel * r3)};
}

} // namespace gradient
