/*
 * Decides at start-up what the program opens. Main first looks for a host's switch and opens one
 * playback screen inside that host's window. Otherwise it measures the screen, stores the twips
 * per pixel, lets decide turn the first two characters into one Decision, and opens exactly one
 * thing through Openers. It prints to stderr when that entry is empty or declines. decide depends
 * only on its arguments and callbacks, so the display modes are read only for "/S", after the
 * main-form check.
 */
#include "startup/videoscr.h"

#include "platform/core/conversions.h"
#include "platform/core/screenlock.h"
#include "platform/hostwindow.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "platform/x11windows.h"
#include "settings/hostregistry.h"
#include "settings/settingskeys.h"

#include <cstdio>
#include <cstdlib>

namespace videoscr {

// Nothing is caught here: a key that fails to convert ends the read and passes its error to the
// caller.
DisplayModes readDisplayModes()
{
    using namespace settings;
    DisplayModes m;
    m.SmallMovingFramesMode = readBoolean(SmallMovingFramesMode, Reader::Startup);
    m.VideoPref = readBoolean(VideoPref, Reader::Startup);
    m.AbsoluteFullScreenDisplayMode = readBoolean(AbsoluteFullScreenDisplayMode, Reader::Startup);
    m.OneHalfScreenDisplayMode = readBoolean(OneHalfScreenDisplayMode, Reader::Startup);
    m.OneFourthScreenDisplayMode = readBoolean(OneFourthScreenDisplayMode, Reader::Startup);
    m.OneSixteenthScreenDisplayMode = readBoolean(OneSixteenthScreenDisplayMode, Reader::Startup);
    return m;
}

QString switchOf(const QString &arguments)
{
    // "/s 123" gives "/S". A one-character argument matches no switch, so decide leaves the action
    // at Nothing.
    const QString s = arguments.left(2).toUpper();
    return s.isEmpty() ? QStringLiteral("/C") : s;
}

namespace {
// The hex digits after "0x" up to the first other character; nothing when the text has no "0x" prefix.
std::optional<std::uint64_t> hexNumber(QStringView text)
{
    // Leading blanks are skipped, so "  0x1f" is still read as hex.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (!text.mid(i).startsWith(u"0x", Qt::CaseInsensitive))
        return std::nullopt;
    std::uint64_t value = 0;
    for (i += 2; i < text.size(); ++i) {
        // Reading stops at the first non-hex character: "0x1Fz" gives 31, and a bare "0x" gives 0.
        const int digit = QStringLiteral("0123456789abcdef").indexOf(text[i].toLower());
        if (digit < 0)
            break;
        value = value * 16 + std::uint64_t(digit);
        // A value wider than 32 bits returns 0 at once and so becomes the handle 0.
        if (value > 0xffffffffULL)
            return 0; // no window id
    }
    return value;
}
} // namespace

std::int32_t handleAfterSwitch(const QString &arguments)
{
    // X11 tools print window ids in hex.
    if (const auto hex = hexNumber(QStringView(arguments).mid(2)))
        return *hex <= 0x7fffffffULL ? std::int32_t(*hex) : 0;
    // Rounding is half-to-even, so "/P2.5" gives 2. The negated range test also rejects NaN.
    const double v = rt::roundHalfEven(rt::val(QStringView(arguments).mid(2)));
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return 0;
    return std::int32_t(v);
}

std::optional<HostSwitch> hostSwitchOf(const QString &arguments)
{
    // Words are split on blanks and the first host switch wins. A "-window-id" with no following
    // word gives window 0.
    const QStringList words = arguments.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        if (w == u"-root" || w == u"--root")
            return HostSwitch{true, 0};
        if (w == u"-window-id" || w == u"--window-id")
            return HostSwitch{false, i + 1 < words.size() ? hostwin::parseWindowId(words[i + 1]) : 0};
    }
    return std::nullopt;
}

hostwin::WindowId hostWindowOf(const HostSwitch &host, const QString &xscreensaverWindow, hostwin::WindowId root)
{
    if (!host.root)
        return host.window;
    // For "-root", the XSCREENSAVER_WINDOW value is used when set; an empty one falls back to the
    // root window.
    return xscreensaverWindow.isEmpty() ? root : hostwin::parseWindowId(xscreensaverWindow);
}

Decision decide(const QString &arguments, const std::function<DisplayModes()> &readModes,
                const QString &screenSizeText, const std::function<bool()> &noMainFormWindow)
{
    Decision d;
    const QString sw = switchOf(arguments);
    if (sw == u"/C") {
        d.action = Action::Launcher;
    } else if (sw == u"/S") {
        // If another main-form window exists, the result is Nothing, before any display mode is
        // read.
        if (!noMainFormWindow())
            return d;
        const DisplayModes modes = readModes();
        if (!modes.VideoPref)
            return d;
        d.action = Action::PlaybackScreen;
        // The smallest floating size is tested first, so a set one-sixteenth mode overrides every
        // other set mode. Stationary is chosen only for a known screen size; otherwise nothing
        // opens.
        if (modes.OneSixteenthScreenDisplayMode)
            d.screen = Screen::FloatingOneSixteenth;
        else if (modes.OneFourthScreenDisplayMode)
            d.screen = Screen::FloatingOneFourth;
        else if (modes.OneHalfScreenDisplayMode)
            d.screen = Screen::FloatingOneHalf;
        else if (modes.AbsoluteFullScreenDisplayMode)
            d.screen = Screen::AbsoluteFullScreen;
        else if (modes.SmallMovingFramesMode)
            d.screen = Screen::FloatingMovie;
        else if (KnownScreenSizes().contains(screenSizeText))
            d.screen = Screen::Stationary;
        else
            d.action = Action::Nothing;
    } else if (sw == u"/P" || sw == u"/A") {
        // Both switches take the handle and mark it as set, even when it parses to 0.
        d.action = sw == u"/P" ? Action::Preview : Action::PasswordInfo;
        d.previewHwnd = handleAfterSwitch(arguments);
        d.setsPreviewHwnd = true;
    }
    return d;
}

QString passwordInfoText()
{
    return QStringLiteral(
        "On this system the screen saver's password is your own login password; the screen saver "
        "never stores a password of its own.\r\n\r\nTo change it, use your desktop's user account "
        "settings, or type passwd in a terminal.");
}

namespace {
void notAvailable(const char *what)
{
    std::fprintf(stderr, "quorlix-videoscr: %s is not part of this build; nothing to show.\n", what);
}

void openInHost(const HostSwitch &host, const Openers &openers)
{
    const hostwin::WindowId window =
        hostWindowOf(host, qEnvironmentVariable("XSCREENSAVER_WINDOW"), hostwin::rootWindow());
    const auto size = hostwin::clientSize(window);
    // Both a missing size and an empty size end the start without drawing.
    if (!size || size->isEmpty()) {
        std::fprintf(stderr, "quorlix-videoscr: no window to draw in; nothing to show.\n");
        return;
    }
    hostwin::setStandIn(window, *size);
    const QString sizeText = ScreenSizeText();
    StoreTwipsPerPixel();
    // The host's window is a screen of this start's own: no other screen saver
    // is looked for, so each of a host's screens gets its own start.
    const Decision d = decide(QStringLiteral("/S"), readDisplayModes, sizeText, [] { return true; });
    // A disabled video preference or an unknown size ends silently here.
    if (d.action != Action::PlaybackScreen)
        return;
    if (!openers.playbackScreen || !openers.playbackScreen(d.screen))
        notAvailable("this display mode's screen");
}
} // namespace

void Main(const QString &arguments, const Openers &openers)
{
    if (const auto host = hostSwitchOf(arguments)) {
        openInHost(*host, openers);
        return;
    }
    const QString sizeText = ScreenSizeText();
    StoreTwipsPerPixel();

    const Decision d = decide(arguments, readDisplayModes, sizeText,
                              [] { return NoWindowWithCaption(MainFormCaption); });
    // Only "/P" and "/A" overwrite PreviewHwnd; the other switches leave it as it was.
    if (d.setsPreviewHwnd)
        module().PreviewHwnd = d.previewHwnd;

    switch (d.action) {
    case Action::Nothing:
        return;
    case Action::Launcher:
        // Test-only: QUORLIX_OPEN_FORM names a window that users reach only
        // through the launcher's hidden menu entries ("frmCopyFile",
        // "frmDrag"), so that end-to-end tests can open it. Not for users.
        if (openers.testForm && qEnvironmentVariableIsSet("QUORLIX_OPEN_FORM")
            && openers.testForm(qEnvironmentVariable("QUORLIX_OPEN_FORM")))
            return;
        // The launcher runs only when no test form was opened first.
        if (openers.launcher)
            openers.launcher();
        else
            notAvailable("the configuration launcher");
        return;
    case Action::PlaybackScreen:
        if (!openers.playbackScreen || !openers.playbackScreen(d.screen))
            notAvailable("this display mode's screen");
        return;
    case Action::Preview:
        if (openers.preview)
            openers.preview();
        else
            notAvailable("the preview");
        return;
    case Action::PasswordInfo:
        // "/A" shows only the information box, with no window of its own.
        rt::msgBox(passwordInfoText(), rt::MsgBoxInformation, rt::SoftwareTitle);
        return;
    }
}

} // namespace videoscr
