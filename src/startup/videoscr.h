#pragma once

#include "platform/hostwindow.h"
#include "screens/saverhost.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The program's start-up module: the entry routine and the switch dispatch.
namespace videoscr {

// The display-mode keys that start-up reads.
struct DisplayModes
{
    bool SmallMovingFramesMode = true;
    bool VideoPref = true;
    bool AbsoluteFullScreenDisplayMode = false;
    bool OneHalfScreenDisplayMode = false;
    bool OneFourthScreenDisplayMode = false;
    bool OneSixteenthScreenDisplayMode = false;
};
// Reads them; a value that converts to no Boolean raises error 13.
DisplayModes readDisplayModes();

enum class Action {
    Nothing,      // the program ends
    Launcher,     // "/C" or no switch
    PlaybackScreen,
    Preview,      // "/P"
    PasswordInfo, // "/A"
};

struct Decision
{
    Action action = Action::Nothing;
    Screen screen = Screen::Stationary;
    std::int32_t previewHwnd = 0;
    bool setsPreviewHwnd = false;
};

// The switch: the first two characters of the arguments, upper-cased; empty counts as "/C".
QString switchOf(const QString &arguments);

// The window handle after the switch: its numeric prefix, nearest 32-bit
// integer; no number, or one outside the 32-bit range, gives 0. A number
// written "0x..." (as X11 tools print window ids) is read in hex.
std::int32_t handleAfterSwitch(const QString &arguments);

// How XScreenSaver and xsecurelock start a display mode: "-root" or "--root"
// (draw on the window XSCREENSAVER_WINDOW names, else on the root window),
// "-window-id ID" or "--window-id ID" (that window; 0 when ID is none).
struct HostSwitch
{
    bool root = false;
    hostwin::WindowId window = 0;
};
// The first such switch among the arguments; nothing when there is none.
std::optional<HostSwitch> hostSwitchOf(const QString &arguments);
// The window the switch names, given XSCREENSAVER_WINDOW's value and the root window.
hostwin::WindowId hostWindowOf(const HostSwitch &host, const QString &xscreensaverWindow, hostwin::WindowId root);

// Decides what a start opens. Only "/S" asks `noMainFormWindow`, and only
// when that gives true does it read the display modes: a mode that does not
// convert stops the screen saver, never the configuration or the preview.
Decision decide(const QString &arguments, const std::function<DisplayModes()> &readModes,
                const QString &screenSizeText, const std::function<bool()> &noMainFormWindow);

// What Main can open; an empty entry is a window this build does not have.
struct Openers
{
    // Shows the screen; false when this build has no such screen.
    std::function<bool(Screen)> playbackScreen;
    std::function<void()> launcher;
    std::function<void()> preview;
    // Test-only: opens the window of that form name instead of the launcher
    // for "/C"; false for a name it does not know. See Main.
    std::function<bool(const QString &formName)> testForm;
};

// The entry routine: works out the screen size, dispatches on the switch
// (reading the display modes for "/S") and opens exactly one thing, then returns.
// With a host's switch it opens the screen "/S" would, inside the host's
// window, whose size then stands in for the screen's.
// `arguments` are the command-line arguments joined by blanks.
void Main(const QString &arguments, const Openers &openers);

// The text "/A" shows.
QString passwordInfoText();

} // namespace videoscr
