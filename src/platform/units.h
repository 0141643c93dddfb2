#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

// Twips (1/1440 inch) and the screen, as forms lay themselves out.
namespace rt {

// Made before the application object: Qt then scales no window, whatever
// the desktop asks (QT_SCALE_FACTOR, or Xft.dpi 120 as KDE and GNOME set
// it). Forms keep their size in device pixels and twips follow the screen's
// logical DPI (12 twips per pixel at 120 DPI), as the screen sizes and
// layout tables expect. The environment is put back once the application
// exists, so that programs started from here scale as the user asked.
class DevicePixelStart
{
public:
    DevicePixelStart();
    ~DevicePixelStart();
    DevicePixelStart(const DevicePixelStart &) = delete;
    DevicePixelStart &operator=(const DevicePixelStart &) = delete;

    // Call once the application object exists.
    void restoreEnvironment();

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

// Twips per pixel across and down, from the screen's logical DPI (15 at 96 DPI).
double twipsPerPixelX();
double twipsPerPixelY();

// The primary screen's size in pixels, and in twips; inside a host's
// window (hostwin::standIn) that window's size.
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
