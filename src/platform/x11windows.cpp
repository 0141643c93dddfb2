/*
 * Reports Qt's own X display, and searches a separately opened X display for a window by title.
 * topLevelWindowExists walks every screen's root window down three levels, so a program's window
 * inside a window manager's frame is found as well as an unframed one. Errors from windows that
 * vanish during the walk go to a handler that ignores them, installed only for the search.
 */
#include "platform/x11windows.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace x11 {

_XDisplay *qtDisplay()
{
    if (auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->display();
    return nullptr;
}

namespace {

struct DisplayCloser
{
    void operator()(Display *d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Errors on windows that vanish while we look at them are expected.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

DisplayPtr openDisplay()
{
    return DisplayPtr(XOpenDisplay(nullptr));
}

QString windowTitle(Display *display, Window window)
{
    // _NET_WM_NAME is tried first as UTF-8. A property of another type is dropped and WM_NAME is
    // read instead, in the locale's encoding; when neither exists the title is empty.
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success && data) {
        QString title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
        if (type == utf8)
            return title;
    }
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        QString title = QString::fromLocal8Bit(name);
        XFree(name);
        return title;
    }
    return {};
}

bool searchTree(Display *display, Window window, const QString &name, int depth)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    // The loop stops at the first match. From a root with depth 3 it checks children,
    // grandchildren and great-grandchildren.
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (windowTitle(display, children[i]) == name)
            found = true;
        // A reparenting window manager puts the program's window inside a frame.
        else if (depth > 1)
            found = searchTree(display, children[i], name, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

std::optional<bool> topLevelWindowExists(const QString &name)
{
    DisplayPtr display = openDisplay();
    if (!display)
        return std::nullopt;
    auto previous = XSetErrorHandler(ignoreXErrors);
    bool found = false;
    for (int s = 0; s < ScreenCount(display.get()) && !found; ++s)
        found = searchTree(display.get(), RootWindow(display.get(), s), name, 3);
    // XSync makes errors for requests already sent arrive while the ignoring handler is still
    // installed.
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return found;
}

} // namespace x11
