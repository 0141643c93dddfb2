#include "videoscr.h"

#include "conversions.h"
#include "hostregistry.h"
#include "messagebox.h"
#include "screenlock.h"
#include "settingskeys.h"
#include "units.h"
#include "x11windows.h"

#include <cstdio>
#include <cstdlib>

namespace videoscr {

ModuleState &module()
{
    static ModuleState state;
    return state;
}

QString ScreenSizeText()
{
    const std::int32_t widthTwips = rt::clng(rt::screenWidthTwips());
    const std::int32_t heightTwips = rt::clng(rt::screenHeightTwips());
    const std::int32_t tppX = rt::clng(rt::twipsPerPixelX());
    const std::int32_t tppY = rt::clng(rt::twipsPerPixelY());
    const std::int16_t width = rt::cint(double(widthTwips / (tppX ? tppX : 1)));
    const std::int16_t height = rt::cint(double(heightTwips / (tppY ? tppY : 1)));
    return QString::number(width) + u'x' + QString::number(height);
}

const QStringList &KnownScreenSizes()
{
    static const QStringList sizes{QStringLiteral("640x480"), QStringLiteral("800x600"),
                                   QStringLiteral("1024x768"), QStringLiteral("1152x864"),
                                   QStringLiteral("1280x1024"), QStringLiteral("1600x1200")};
    return sizes;
}

void StoreTwipsPerPixel()
{
    module().TwipsPerPixelXInt = rt::cint(rt::twipsPerPixelX());
    module().TwipsPerPixelYInt = rt::cint(rt::twipsPerPixelY());
}

void GetOsPlatform()
{
    module().PlatformId = qEnvironmentVariableIsEmpty("XSCREENSAVER_WINDOW") ? 1 : 2;
}

QString ReadRegistryText(std::int32_t rootKey, const QString &subKey, const QString &valueName)
{
    // Only the seven predefined keys; compared as signed numbers.
    if (rootKey > hostreg::HKEY_DYN_DATA)
        return {};
    const auto value = hostreg::query(rootKey, subKey, valueName);
    if (!value)
        return {};
    if (value->type == hostreg::REG_DWORD)
        return rt::format(double(value->number), u"000");
    // The value is read into a buffer of 255 characters; a longer one fails.
    if (value->text.size() + 1 > 255)
        return {};
    return value->text;
}

bool NoWindowWithCaption(const QString &caption)
{
    if (const auto found = x11::topLevelWindowExists(caption))
        return !*found;
    if (caption == MainFormCaption)
        return !ScreenLock::heldElsewhere();
    return true;
}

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
