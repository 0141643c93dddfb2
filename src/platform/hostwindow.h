#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringView>

#include <cstdint>
#include <optional>

class QTimer;
class QWidget;

// Another program's X11 window that the program draws in: the host of the
// preview, or the window of a screen locker (XScreenSaver, xsecurelock)
// that stands in for the screen.
namespace hostwin {

// An X11 window id; 0 names no window.
using WindowId = std::uint32_t;

// A window id as X11 tools print it ("0x3a00007") or in decimal; 0 when the
// text is neither or the number is not a window id.
WindowId parseWindowId(QStringView text);

// Whether the window exists now.
bool exists(WindowId window);
// The size of the window's inside; nothing when there is no such window.
std::optional<QSize> clientSize(WindowId window);
// The parent of `window`; 0 when it has none or does not exist.
WindowId parentOf(WindowId window);
// The root window of the default screen; 0 without an X display.
WindowId rootWindow();

// Makes the top-level widget `window` a child of `parent` at `geometry`
// (in the parent's pixels) and shows it there, without taking the keyboard
// focus. Nothing is shown, and false comes back, when `parent` does not
// exist or the widget could not be put inside it.
bool adopt(QWidget *window, WindowId parent, const QRect &geometry);

// The window that stands in for the screen while the program draws inside
// a host: its size is the screen's size for every layout (rt::screenPixels
// gives it). 0 while the program has the screen to itself.
void setStandIn(WindowId window, QSize size);
WindowId standIn();
QSize standInSize();

// Looks at a window every `intervalMs` and says once that it is gone.
class Watch : public QObject
{
    Q_OBJECT

public:
    Watch(WindowId window, int intervalMs, QObject *parent = nullptr);

signals:
    void gone();

private:
    void check();

    WindowId m_window;
    QTimer *m_timer;
};

} // namespace hostwin
