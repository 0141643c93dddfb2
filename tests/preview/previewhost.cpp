// A stand-in for a program that hosts the preview or a display mode: it
// opens one plain X11 window, prints its id, and then does what its
// standard input asks, one command a line, answering each on standard output:
//   children      "child <id> <x> <y> <width> <height>" for each child, then "end"
//   close-child   sends WM_DELETE_WINDOW to the first child: "sent <id>", or "none"
//   destroy       destroys the window: "destroyed"
//   focus         gives the window the keyboard focus: "focus"
//   focused       "focused <id>": the window that has the keyboard focus
//   quit          ends (so does the end of the input)
// Usage: quorlix-previewhost [width height [x y]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

Window firstChild(Display *d, Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n) && n > 0)
        found = children[0];
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 152;
    const int height = argc > 2 ? std::atoi(argv[2]) : 112;
    const int x = argc > 4 ? std::atoi(argv[3]) : 100;
    const int y = argc > 4 ? std::atoi(argv[4]) : 100;
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    // Magenta, so that whatever the preview leaves uncovered shows.
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), 0, 0,
                                         0xff00ff);
    XStoreName(d, w, "Preview Host");
    XMapWindow(d, w);
    XSync(d, False);
    std::printf("%lu\n", static_cast<unsigned long>(w));
    std::fflush(stdout);

    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        const std::string command(line, std::strcspn(line, "\r\n"));
        if (command == "children") {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int n = 0;
            if (XQueryTree(d, w, &root, &parent, &children, &n)) {
                for (unsigned int i = 0; i < n; ++i) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(d, children[i], &a))
                        std::printf("child %lu %d %d %d %d\n", static_cast<unsigned long>(children[i]), a.x, a.y,
                                    a.width, a.height);
                }
            }
            if (children)
                XFree(children);
            std::printf("end\n");
        } else if (command == "close-child") {
            const Window child = firstChild(d, w);
            if (!child) {
                std::printf("none\n");
            } else {
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = child;
                e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
                e.xclient.format = 32;
                e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
                e.xclient.data.l[1] = CurrentTime;
                XSendEvent(d, child, False, NoEventMask, &e);
                XSync(d, False);
                std::printf("sent %lu\n", static_cast<unsigned long>(child));
            }
        } else if (command == "destroy") {
            XDestroyWindow(d, w);
            XSync(d, False);
            std::printf("destroyed\n");
        } else if (command == "focus") {
            XSetInputFocus(d, w, RevertToParent, CurrentTime);
            XSync(d, False);
            std::printf("focus\n");
        } else if (command == "focused") {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(d, &focus, &revert);
            std::printf("focused %lu\n", static_cast<unsigned long>(focus));
        } else if (command == "quit") {
            break;
        } else {
            std::printf("unknown\n");
        }
        std::fflush(stdout);
    }
    XCloseDisplay(d);
    return 0;
}
