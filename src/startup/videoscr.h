#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The program's start-up module: the entry routine, the switch dispatch and
// the small routines the playback screens share.
namespace videoscr {

// Program-wide state of the module (one copy, zero at start).
struct ModuleState
{
    std::int32_t PlatformId = 0;   // 1: the program asks the password itself; 2: a host does
    std::int16_t UsePassword = 0;  // the host's "ScreenSaveUsePassword", as a number
    std::int32_t PreviewHwnd = 0;  // the window named after "/P" or "/A"
    std::int16_t TwipsPerPixelXInt = 0;
    std::int16_t TwipsPerPixelYInt = 0;
};
ModuleState &module();

inline const QString MainFormCaption = QStringLiteral("Screen Saver Main Form");

// The screen's size in pixels as text ("1024x768").
QString ScreenSizeText();
// The six sizes that select layout tables, in the order they are tested.
const QStringList &KnownScreenSizes();
// Stores TwipsPerPixelXInt / TwipsPerPixelYInt (nearest, halves to even).
void StoreTwipsPerPixel();

// 1 when the program runs on its own and asks the password itself; 2 when a
// host screen locker handed it a window (XSCREENSAVER_WINDOW) and asks itself.
void GetOsPlatform();

// One host-registry value as text: a DWORD in "000" form ("001"), a string
// without its terminator, "" when anything is missing.
QString ReadRegistryText(std::int32_t rootKey, const QString &subKey, const QString &valueName);

// True when no window of that caption exists (no other playback screen runs).
bool NoWindowWithCaption(const QString &caption);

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

enum class Screen {
    FloatingOneSixteenth,
    FloatingOneFourth,
    FloatingOneHalf,
    AbsoluteFullScreen,
    FloatingMovie,
    Stationary,
};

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
// integer; no number, or one outside the 32-bit range, gives 0.
std::int32_t handleAfterSwitch(const QString &arguments);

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
};

// The entry routine: works out the screen size, dispatches on the switch
// (reading the display modes for "/S") and opens exactly one thing, then returns.
// `arguments` are the command-line arguments joined by blanks.
void Main(const QString &arguments, const Openers &openers);

// The text "/A" shows.
QString passwordInfoText();

} // namespace videoscr
