// Times the screen saver as a user sees it, with or without the password:
//   lockprobe <x> <y> [password] -- <program> <args...>
// Starts the program and waits until the pixel at (x, y) is no longer
// black (the first frame), waits a second and clicks. Without a password
// it waits for the end. With one it waits for the password dialog, types
// the password (not timed: that is the user's time) and times from Return
// to the end. Prints "first_frame_ms=N click_to_exit_ms=N", where with a
// password the second figure is click-to-dialog plus Return-to-exit, both
// printed after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const char *const DialogTitle = "SCRNSAVE:Quorlix Video Screensaver";

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

bool lit(Display *d, int x, int y)
{
    XImage *image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff) > 60;
}

// Whether a viewable top-level window (or a frame's child) has the dialog's title.
bool dialogShown(Display *d)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    bool found = false;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return false;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        char *name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            found = std::strcmp(name, DialogTitle) == 0;
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

pid_t spawn(std::vector<const char *> argv)
{
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], const_cast<char *const *>(argv.data()));
        _exit(127);
    }
    return pid;
}

void runTool(std::vector<const char *> argv)
{
    int status = 0;
    waitpid(spawn(std::move(argv)), &status, 0);
}

// Milliseconds until the program ends; -1 after 30 s.
double waitForEnd(pid_t pid, Clock::time_point from)
{
    int status = 0;
    while (msSince(from) < 30000) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return msSince(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    int dashes = 3;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0)
        ++dashes;
    if (argc < 5 || dashes >= argc - 1 || dashes > 4)
        return 2;
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const char *password = dashes == 4 ? argv[3] : nullptr;
    std::vector<const char *> program(argv + dashes + 1, argv + argc);

    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return 3;
    XSetErrorHandler(ignoreErrors);
    const auto t0 = Clock::now();
    const pid_t pid = spawn(program);
    double firstFrame = -1;
    int status = 0;
    while (msSince(t0) < 30000) {
        if (lit(d, x, y)) {
            firstFrame = msSince(t0);
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended before showing anything\n");
            return 4;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // "xdotool click" waits 100 ms between press and release; mousedown/mouseup does not.
    const auto tClick = Clock::now();
    runTool({"xdotool", "mousedown", "1", "mouseup", "1"});
    double clickToExit = -1;
    double toDialog = -1, returnToExit = -1;
    if (!password) {
        clickToExit = waitForEnd(pid, tClick);
    } else {
        while (msSince(tClick) < 30000) {
            if (dialogShown(d)) {
                toDialog = msSince(tClick);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (toDialog >= 0) {
            runTool({"xdotool", "type", "--delay", "0", password});
            const auto tReturn = Clock::now();
            runTool({"xdotool", "key", "Return"});
            returnToExit = waitForEnd(pid, tReturn);
            if (returnToExit >= 0)
                clickToExit = toDialog + returnToExit;
        }
    }
    if (clickToExit < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::printf("first_frame_ms=%.0f click_to_exit_ms=%.0f", firstFrame, clickToExit);
    if (password)
        std::printf(" click_to_dialog_ms=%.0f return_to_exit_ms=%.0f", toDialog, returnToExit);
    std::printf("\n");
    XCloseDisplay(d);
    return firstFrame < 0 || clickToExit < 0 ? 1 : 0;
}
