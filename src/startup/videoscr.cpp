#include "startup/videoscr.h"

#include "platform/core/conversions.h"
#include "platform/core/screenlock.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "platform/x11windows.h"
#include "settings/hostregistry.h"
#include "settings/settingskeys.h"

#include <cstdio>
#include <cstdlib>

namespace videoscr {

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
    const QString s = arguments.left(2).toUpper();
    return s.isEmpty() ? QStringLiteral("/C") : s;
}

std::int32_t handleAfterSwitch(const QString &arguments)
{
    const double v = rt::roundHalfEven(rt::val(QStringView(arguments).mid(2)));
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return 0;
    return std::int32_t(v);
}

Decision decide(const QString &arguments, const std::function<DisplayModes()> &readModes,
                const QString &screenSizeText, const std::function<bool()> &noMainFormWindow)
{
    Decision d;
    const QString sw = switchOf(arguments);
    if (sw == u"/C") {
        d.action = Action::Launcher;
    } else if (sw == u"/S") {
        if (!noMainFormWindow())
            return d;
        const DisplayModes modes = readModes();
        if (!modes.VideoPref)
            return d;
        d.action = Action::PlaybackScreen;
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
} // namespace

void Main(const QString &arguments, const Openers &openers)
{
    const QString sizeText = ScreenSizeText();
    StoreTwipsPerPixel();

    const Decision d = decide(arguments, readDisplayModes, sizeText,
                              [] { return NoWindowWithCaption(MainFormCaption); });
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
        rt::msgBox(passwordInfoText(), rt::MsgBoxInformation, rt::SoftwareTitle);
        return;
    }
}

} // namespace videoscr
