#include "platform/hostwindow.h"

#include "platform/x11windows.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>

namespace hostwin {

namespace {

WindowId g_standIn = 0;
QSize g_standInSize;

// Errors on windows that vanish while we look at them are expected.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

// A connection of our own, so that a look at another program's window never
// disturbs the one Qt draws through.
Display *ownDisplay()
{
    static Display *display = XOpenDisplay(nullptr);
    return display;
}

class ErrorsIgnored
{
public:
    ErrorsIgnored()
        : m_previous(XSetErrorHandler(ignoreXErrors))
    {
    }
    ~ErrorsIgnored() { XSetErrorHandler(m_previous); }

private:
    int (*m_previous)(Display *, XErrorEvent *);
};

std::optional<XWindowAttributes> attributesOf(WindowId window)
{
    Display *display = ownDisplay();
    if (!display || window == 0)
        return std::nullopt;
    ErrorsIgnored ignored;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, Window(window), &a))
        return std::nullopt;
    return a;
}

// Waits until the server has carried out what Qt asked of it.
void syncQt()
{
    if (Display *display = x11::qtDisplay())
        XSync(display, False);
}

QWindow *foreignWindow(WindowId window)
{
    // Kept for the whole run: Qt deletes a window's children with it.
    static QHash<WindowId, QPointer<QWindow>> known;
    QPointer<QWindow> &w = known[window];
    if (!w)
        w = QWindow::fromWinId(WId(window));
    return w;
}

} // namespace

WindowId parseWindowId(QStringView text)
{
    text = text.trimmed();
    bool ok = false;
    qulonglong value = 0;
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        value = text.mid(2).toULongLong(&ok, 16);
    else
        value = text.toULongLong(&ok, 10);
    // X11 window ids are 32-bit numbers.
    if (!ok || value > 0xffffffffULL)
        return 0;
    return WindowId(value);
}

bool exists(WindowId window)
{
    return attributesOf(window).has_value();
}

std::optional<QSize> clientSize(WindowId window)
{
    const auto a = attributesOf(window);
    if (!a)
        return std::nullopt;
    return QSize(a->width, a->height);
}

WindowId parentOf(WindowId window)
{
    Display *display = ownDisplay();
    if (!display || window == 0)
        return 0;
    ErrorsIgnored ignored;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, Window(window), &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return WindowId(parent);
}

WindowId rootWindow()
{
    Display *display = ownDisplay();
    return display ? WindowId(DefaultRootWindow(display)) : 0;
}

bool adopt(QWidget *window, WindowId parent, const QRect &geometry)
{
    if (!exists(parent))
        return false;
    QWindow *host = foreignWindow(parent);
    if (!host)
        return false;
    // The host keeps the keyboard; nothing of ours asks for it.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window->setGeometry(geometry);
    const WindowId own = WindowId(window->winId());
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    handle->setParent(host);
    syncQt();
    // A host that went away meanwhile would leave the window on the screen
    // as one of its own: then it stays hidden.
    if (parentOf(own) != parent) {
        handle->setParent(nullptr);
        return false;
    }
    window->setGeometry(geometry);
    window->show();
    return true;
}

void setStandIn(WindowId window, QSize size)
{
    g_standIn = window;
    g_standInSize = window ? size : QSize();
}

WindowId standIn()
{
    return g_standIn;
}

QSize standInSize()
{
    return g_standInSize;
}

Watch::Watch(WindowId window, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &Watch::check);
    m_timer->start();
}

void Watch::check()
{
    if (exists(m_window))
        return;
    m_timer->stop();
    emit gone();
}

} // namespace hostwin
