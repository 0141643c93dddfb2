#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Twips (1/1440 inch) and the screen, as forms lay themselves out.
namespace rt {

// Twips per pixel across and down, from the screen's logical DPI (15 at 96 DPI).
double twipsPerPixelX();
double twipsPerPixelY();

// The primary screen's size in pixels, and in twips.
QSize screenPixels();
double screenWidthTwips();
double screenHeightTwips();

// Twips to pixels (nearest) for positions and sizes given in twips.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
QRect twipsRect(double left, double top, double width, double height);

// Pixels to twips, for the few places that hand pixels to a twips API.
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// The centring rule: left = (screen width - window width) in whole twips,
// halved with truncation; top likewise. Returns the top left in pixels.
QPoint centredTopLeft(double windowWidthTwips, double windowHeightTwips);

// Moves a top-level window to its centred place by the rule above.
void centreOnScreen(QWidget *window);

} // namespace rt
