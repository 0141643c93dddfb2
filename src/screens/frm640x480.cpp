/*
 * Sets up the stationary screen. The form covers the screen and stays on top, takes its first
 * playlist pick and its background from the settings, then puts the double-size player at a fixed
 * offset looked up by screen size text. It saves the system's mute setting before applying the
 * screen saver's own.
 */
#include "screens/frm640x480.h"

#include "platform/core/runtimeerror.h"
#include "platform/handler.h"
#include "screens/saverhost.h"
#include "sound/muteprefs.h"

#include <QHash>

const QString &frm640x480::noVideoText()
{
    static const QString text = QStringLiteral(
        "There are no .mpg or .avi video files selected. It will be necessary to click the 'Settings...' button "
        "again and then click on the 'Click here to configure the Video Screensaver Mode' button to select a video "
        "file. Or click the 'Enter Pits' button to copy a video MPEG file from a CD-ROM or folder to the hard "
        "drive.  Using the Copy Utility will automatically select a file to use in the video scrensaver.");
    return text;
}

frm640x480::frm640x480()
    : StationaryForm(MediaPlayer::PictureSize::DoubleClipSize)
{
}

int frm640x480::stationaryOffset(const QString &screenSizeText)
{
    static const QHash<QString, int> offsets{
        {QStringLiteral("640x480"), 0},     {QStringLiteral("800x600"), 50},
        {QStringLiteral("1024x768"), 150},  {QStringLiteral("1152x864"), 248},
        {QStringLiteral("1280x1024"), 338}, {QStringLiteral("1600x1200"), 418},
    };
    // A size the table lacks, such as 1920x1080, gets 0, so the player stays at the form's top
    // left corner.
    return offsets.value(screenSizeText, 0);
}

void frm640x480::Form_Load()
{
    coverScreen();
    firstPlaylistPick(settings::Reader::Stationary);
    setTopmost();
    coverScreen();
    loadBlockRest();
    const QString videoFileName = readSettingsAndSetBackground();
    // With no video name the player stays disabled and unplaced, and the mute settings are left as
    // they are.
    if (videoFileName.isEmpty())
        return;
    m_choice.putVideo(videoFileName);
    ActiveMovie1->setEnabled(true);
    const QString sizeText = videoscr::ScreenSizeText();
    videoscr::StoreTwipsPerPixel();
    // One offset for both edges, from the form's top left corner.
    const int offset = stationaryOffset(sizeText);
    ActiveMovie1->move(offset, ActiveMovie1->y());
    ActiveMovie1->move(ActiveMovie1->x(), offset);
    SaveSystemMutePreference();
    ApplyScreensaverMutePreference();
}

void frm640x480::ActiveMovie1_PositionChange()
{
    // endOfClip gets false here, so a failing step goes to the handler instead of being passed
    // over.
    rt::handler([this] { endOfClip(false); });
}
