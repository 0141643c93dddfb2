#pragma once

#include "platform/core/screenlock.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What start-up, the playback screens and the preview share of their host:
// the program-wide module state, the screen size, the platform and the
// host's password value.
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

inline const QString MainFormCaption = ScreenLock::WindowCaption;

// The screen's size in pixels as text ("1024x768").
QString ScreenSizeText();
// The six sizes that select layout tables, in the order they are tested.
const QStringList &KnownScreenSizes();
// Stores TwipsPerPixelXInt / TwipsPerPixelYInt (nearest, halves to even).
void StoreTwipsPerPixel();

// 1 when the program runs on its own and asks the password itself; 2 when a
// host screen locker handed it a window (a stand-in for the screen, or
// XSCREENSAVER_WINDOW) and asks itself.
void GetOsPlatform();

// One host-registry value as text: a DWORD in "000" form ("001"), a string
// without its terminator, "" when anything is missing.
QString ReadRegistryText(std::int32_t rootKey, const QString &subKey, const QString &valueName);

// True when no window of that caption exists (no other playback screen runs).
bool NoWindowWithCaption(const QString &caption);

enum class Screen {
    FloatingOneSixteenth,
    FloatingOneFourth,
    FloatingOneHalf,
    AbsoluteFullScreen,
    FloatingMovie,
    Stationary,
};

} // namespace videoscr
