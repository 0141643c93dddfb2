/*
 * Keeps the program's visible top-level windows above all other windows. The constructor adds
 * SubstructureNotifyMask to the root's mask on Qt's connection and installs a native event filter.
 * A map, configure or circulate notice about a foreign window schedules one restack() on the next
 * event-loop pass. restack() raises our root-level windows only when a visible foreign window
 * covers one of them. The stacking namespace finds our topmost window and places a window just
 * below another.
 */
#include "platform/stayontop.h"

#include "platform/x11windows.h"

#include <QApplication>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <vector>

namespace {

QSet<Window> ownWindows()
{
    QSet<Window> own;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Widgets not yet created have no X window, and hidden ones are left out.
        if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created) && w->internalWinId())
            own.insert(Window(w->internalWinId()));
    }
    return own;
}

// The child of the root that holds `window`: itself, or a window manager's frame.
Window rootChildOf(Display *d, Window window)
{
    Window current = window;
    // Climbs one parent per query until the parent is the root. For example, window → frame → root
    // returns the frame after two queries. A vanished window, or more than eight levels, gives 0.
    for (int depth = 0; depth < 8; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, current, &root, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
    return 0;
}

std::vector<Window> rootChildren(Display *d)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    std::vector<Window> list;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n) && children)
        list.assign(children, children + n);
    if (children)
        XFree(children);
    return list; // bottom to top
}

// Our windows as the root sees them: each, or the frame around it.
QSet<Window> ownRootChildren(Display *d)
{
    QSet<Window> ours;
    for (Window w : ownWindows()) {
        if (const Window top = rootChildOf(d, w))
            ours.insert(top);
    }
    return ours;
}

bool viewable(Display *d, Window w)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

StayOnTop::StayOnTop(QObject *parent)
    : QObject(parent)
{
    Display *d = x11::qtDisplay();
    if (!d)
        return;
    // Our client's mask on the root is Qt's too: add to it, never replace it.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, DefaultRootWindow(d), &attributes))
        return;
    XSelectInput(d, DefaultRootWindow(d), attributes.your_event_mask | SubstructureNotifyMask);
    XFlush(d);
    // From here the filter sees every X event Qt receives, including the root notices just asked
    // for.
    qApp->installNativeEventFilter(this);
    m_watching = true;
}

StayOnTop::~StayOnTop()
{
    if (m_watching)
        qApp->removeNativeEventFilter(this);
}

bool StayOnTop::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    xcb_window_t window = 0;
    // The top bit of response_type marks events that another client sent with SendEvent; masking
    // it handles those like the server's own.
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY:
        window = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
        break;
    case XCB_CONFIGURE_NOTIFY:
        window = reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window;
        break;
    case XCB_CIRCULATE_NOTIFY:
        window = reinterpret_cast<const xcb_circulate_notify_event_t *>(event)->window;
        break;
    default:
        return false;
    }
    // Our own restacking reports our own windows: no answer to those.
    if (!ownWindows().contains(Window(window)))
        restackSoon();
    return false;
}

void StayOnTop::restackSoon()
{
    // A burst of notices shares one pending restack, which runs from a zero-delay timer once
    // control returns to the event loop.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        restack();
    });
}

void StayOnTop::restack()
{
    Display *d = x11::qtDisplay();
    if (!d)
        return;
    const QSet<Window> ours = ownRootChildren(d);
    if (ours.isEmpty())
        return;
    const std::vector<Window> stack = rootChildren(d);
    // Only when another visible window is above one of ours: raising
    // windows already on top would only report more restacking.
    bool covered = false;
    bool seenForeignAbove = false;
    // Walks from the top down. The first viewable foreign window sets seenForeignAbove, and any of
    // ours met after it is covered. For example, with the stack A(ours), B(foreign), C(ours) from
    // bottom to top, C passes, B is seen, and A is covered.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (ours.contains(*it)) {
            if (seenForeignAbove) {
                covered = true;
                break;
            }
        } else if (!seenForeignAbove && viewable(d, *it)) {
            seenForeignAbove = true;
        }
    }
    if (!covered)
        return;
    // Raised bottom to top, so each raise lands above the one before, and our windows keep their
    // order among themselves.
    for (Window w : stack) {
        if (ours.contains(w))
            XRaiseWindow(d, w);
    }
    XFlush(d);
}

namespace stacking {

std::uint32_t topmostOwnWindow()
{
    Display *d = x11::qtDisplay();
    if (!d)
        return 0;
    const QSet<Window> ours = ownRootChildren(d);
    const std::vector<Window> stack = rootChildren(d);
    // Searches from the top, so the first of ours met is the highest; 0 when none of ours is a
    // root child.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (ours.contains(*it))
            return std::uint32_t(*it);
    }
    return 0;
}

bool stackBelow(QWidget *window, std::uint32_t sibling)
{
    Display *d = x11::qtDisplay();
    if (!d || !sibling)
        return false;
    const Window above = rootChildOf(d, Window(sibling));
    const Window own = rootChildOf(d, Window(window->winId()));
    // XConfigureWindow needs a sibling under the same parent, so both windows are first resolved
    // to root children; the same frame for both gives false.
    if (!above || !own || above == own)
        return false;
    XWindowChanges changes = {};
    changes.sibling = above;
    changes.stack_mode = Below;
    XConfigureWindow(d, own, CWSibling | CWStackMode, &changes);
    XFlush(d);
    return true;
}

} // namespace stacking
