#include "screens/frmabsolutefullscreenvideo.h"

#include "platform/core/runtimeerror.h"
#include "platform/units.h"
#include "sound/muteprefs.h"

frmAbsoluteFullScreenVideo::frmAbsoluteFullScreenVideo()
    : StationaryForm(MediaPlayer::PictureSize::FullScreen)
{
}

void frmAbsoluteFullScreenVideo::Form_Load()
{
    coverScreen();
    firstPlaylistPick(settings::Reader::Stationary);
    setTopmost();
    // Unlike the stationary screen, the form is not moved to cover the screen here.
    loadBlockRest();
    const QString videoFileName = readSettingsAndSetBackground();
    if (videoFileName.isEmpty())
        return;
    m_choice.putVideo(videoFileName);
    SaveSystemMutePreference();
    ApplyScreensaverMutePreference();
    // The player's size, in pixels, taken as twips: a small window in the corner.
    setGeometry(0, 0, rt::twipsToPixelsX(ActiveMovie1->width()), rt::twipsToPixelsY(ActiveMovie1->height()));
    sendToBack();
}

void frmAbsoluteFullScreenVideo::Form_Unload()
{
    SaverForm::Form_Unload();
    // Without a video the message comes first; the program ends after it.
    if (!inNoVideoExit())
        rt::endProgram(0);
}

void frmAbsoluteFullScreenVideo::ActiveMovie1_PositionChange()
{
    // Every step here goes on past a failing one; a failed reading of the
    // play order gives the pick in order.
    endOfClip(true);
}

void frmAbsoluteFullScreenVideo::passwordRefused()
{
    // The exit had stopped the video: play it again, in front.
    ActiveMovie1->run();
    ActiveMovie1->zOrder();
}
