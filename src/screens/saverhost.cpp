/*
 * Gives start-up, the screens and the preview one shared module state and a few host queries.
 * These are the screen size in pixels worked out from twips, the platform choice, text from the
 * hostreg store, and whether another playback screen is up. Apart from module() and
 * KnownScreenSizes(), which each hand out one static object, every function reads its source again
 * on each call.
 */
#include "screens/saverhost.h"

#include "platform/core/conversions.h"
#include "platform/core/screenlock.h"
#include "platform/hostwindow.h"
#include "platform/units.h"
#include "platform/x11windows.h"
#include "settings/hostregistry.h"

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
    // The twips are divided as integers before the conversion, so any fraction is dropped, and a
    // divisor of zero counts as 1. Example: 15360 twips at 15 per pixel gives 1024.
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
    const bool hosted = hostwin::standIn() != 0 || !qEnvironmentVariableIsEmpty("XSCREENSAVER_WINDOW");
    module().PlatformId = hosted ? 2 : 1;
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
    // A text of 254 characters still fits with its terminator; one of 255 gives the empty text.
    return value->text;
}

bool NoWindowWithCaption(const QString &caption)
{
    // When the window list can be read, it decides. Otherwise only the main caption has a
    // fallback, the screen lock held elsewhere, and any other caption counts as absent.
    if (const auto found = x11::topLevelWindowExists(caption))
        return !*found;
    if (caption == MainFormCaption)
        return !ScreenLock::heldElsewhere();
    return true;
}

} // namespace videoscr
