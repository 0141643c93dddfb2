// Times a program as a user sees it under an X server:
//   xprobe <x> <y> <exit-input...> -- <program> <args...>
// Starts the program, waits until the pixel at (x, y) is no longer black
// (the first video frame on screen), waits a second, runs the exit input
// (an xdotool command line) and waits for the program to end. Prints
// "first_frame_ms=N exit_ms=N".
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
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

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool lit(Display *d, int x, int y)
{
    XImage *image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    const int r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff), b = int(p & 0xff);
    return r + g + b > 60;
}

pid_t spawn(std::vector<char *> argv)
{
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6)
        return 2;
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    std::vector<char *> input;
    int i = 3;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        input.push_back(argv[i]);
    if (i >= argc - 1)
        return 2;
    std::vector<char *> program(argv + i + 1, argv + argc);

    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return 3;
    const auto t0 = Clock::now();
    const pid_t pid = spawn(program);
    double firstFrame = -1;
    while (msSince(t0) < 30000) {
        if (lit(d, x, y)) {
            firstFrame = msSince(t0);
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended before showing anything\n");
            return 4;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto tInput = Clock::now();
    const pid_t tool = spawn(input);
    int status = 0;
    waitpid(tool, &status, 0);
    double exitMs = -1;
    while (msSince(tInput) < 30000) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exitMs = msSince(tInput);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (exitMs < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::printf("first_frame_ms=%.0f exit_ms=%.0f\n", firstFrame, exitMs);
    XCloseDisplay(d);
    return firstFrame < 0 || exitMs < 0 ? 1 : 0;
}
