/*
 * Converts between twips and pixels from the primary screen's logical DPI, and centres windows by
 * a twips rule. DevicePixelStart switches off Qt's high-DPI scaling while the application object
 * is made. Every conversion multiplies or divides by twipsPerPixelX/Y, so all results move
 * together when the DPI changes. Screen sizes come from a host's window whenever hostwin reports
 * one.
 */
#include "platform/units.h"

#include "platform/hostwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdint>

namespace rt {

namespace {
// What makes Qt scale windows; read while the application object is made.
constexpr const char *ScalingVariables[] = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR",
                                            "QT_SCREEN_SCALE_FACTORS"};
} // namespace

DevicePixelStart::DevicePixelStart()
{
    // Each variable's value, or its absence, is saved before it is cleared, so restoreEnvironment
    // can put back exactly what was set.
    for (const char *name : ScalingVariables) {
        std::optional<QByteArray> value;
        if (qEnvironmentVariableIsSet(name))
            value = qgetenv(name);
        m_saved.emplace_back(name, value);
        qunsetenv(name);
    }
    // Set after the clearing loop, so this is the only scaling variable Qt sees at start.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

DevicePixelStart::~DevicePixelStart()
{
    restoreEnvironment();
}

void DevicePixelStart::restoreEnvironment()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Emptied so that a second restore, such as the destructor's after an explicit call, changes
    // nothing.
    m_saved.clear();
}

namespace {
QScreen *screen()
{
    return QGuiApplication::primaryScreen();
}

double dpiX()
{
    QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // No screen, or a DPI of zero or less, gives 96, which keeps the twips ratio finite at 15.
    return dpi > 0 ? dpi : 96.0;
}

double dpiY()
{
    QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

double twipsPerPixelX()
{
    return 1440.0 / dpiX();
}

double twipsPerPixelY()
{
    return 1440.0 / dpiY();
}

QSize screenPixels()
{
    // Inside a host's window, that window is the screen.
    if (hostwin::standIn())
        return hostwin::standInSize();
    QScreen *s = screen();
    return s ? s->geometry().size() : QSize(640, 480);
}

double screenWidthTwips()
{
    return screenPixels().width() * twipsPerPixelX();
}

double screenHeightTwips()
{
    return screenPixels().height() * twipsPerPixelY();
}

int twipsToPixelsX(double twips)
{
    return int(std::lround(twips / twipsPerPixelX()));
}

int twipsToPixelsY(double twips)
{
    return int(std::lround(twips / twipsPerPixelY()));
}

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

double pixelsToTwipsX(double pixels)
{
    return pixels * twipsPerPixelX();
}

double pixelsToTwipsY(double pixels)
{
    return pixels * twipsPerPixelY();
}

QPoint centredTopLeft(double windowWidthTwips, double windowHeightTwips)
{
    // Example at 96 DPI: a 1920-pixel screen is 28800 twips, and a 4815-twip window leaves 23985.
    // That is halved to 11992, which rounds to 799 pixels. The integer division truncates toward
    // zero, so a window wider than the screen gets a negative left.
    const auto left = std::int64_t(std::trunc(screenWidthTwips() - windowWidthTwips)) / 2;
    const auto top = std::int64_t(std::trunc(screenHeightTwips() - windowHeightTwips)) / 2;
    return QPoint(twipsToPixelsX(double(left)), twipsToPixelsY(double(top)));
}

void centreOnScreen(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    window->move(centredTopLeft(pixelsToTwipsX(frame.width()), pixelsToTwipsY(frame.height())));
}

} // namespace rt
