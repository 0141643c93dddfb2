/*
 * Grabs the keyboard and pointer for one widget on Qt's own X connection and retries every 20 ms
 * until both grabs succeed. grab() stores the widget and tries once. tryGrab() asks only for the
 * grabs still missing, and starts the timer while either is missing. release(), which the
 * destructor also runs, drops only the grabs that were taken and clears both flags.
 */
#include "platform/inputgrab.h"

#include "platform/x11windows.h"

#include <QTimer>
#include <QWidget>

#include <X11/Xlib.h>

InputGrab::InputGrab(QObject *parent)
    : QObject(parent)
    , m_retry(new QTimer(this))
{
    m_retry->setInterval(20);
    connect(m_retry, &QTimer::timeout, this, &InputGrab::tryGrab);
}

InputGrab::~InputGrab()
{
    release();
}

void InputGrab::grab(QWidget *window)
{
    m_window = window;
    tryGrab();
}

void InputGrab::tryGrab()
{
    Display *display = x11::qtDisplay();
    // A destroyed widget clears the QPointer, so retrying stops instead of asking a dead widget
    // for its id.
    if (!display || !m_window) {
        m_retry->stop();
        return;
    }
    const Window w = Window(m_window->winId());
    // Each grab is asked for only while its flag is false, so a retry never repeats a grab that
    // already succeeded.
    if (!m_keyboard)
        m_keyboard = XGrabKeyboard(display, w, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!m_pointer) {
        const unsigned int mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        m_pointer = XGrabPointer(display, w, True, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime)
            == GrabSuccess;
    }
    XFlush(display);
    if (m_keyboard && m_pointer)
        m_retry->stop();
    else if (!m_retry->isActive())
        m_retry->start();
}

void InputGrab::release()
{
    m_retry->stop();
    Display *display = x11::qtDisplay();
    if (display) {
        if (m_keyboard)
            XUngrabKeyboard(display, CurrentTime);
        if (m_pointer)
            XUngrabPointer(display, CurrentTime);
        XFlush(display);
    }
    m_keyboard = false;
    m_pointer = false;
}
