#include "frmabsolutefullscreenvideo.h"

#include "conversions.h"
#include "formtimer.h"
#include "frm640x480.h"
#include "muteprefs.h"
#include "runtimeerror.h"
#include "settingskeys.h"
#include "units.h"

frmAbsoluteFullScreenVideo::frmAbsoluteFullScreenVideo()
    : SaverForm(MediaPlayer::PictureSize::FullScreen)
{
    connect(Timer2, &FormTimer::timer, this, [this] { rt::handler([this] { Timer2_Timer(); }); });
}

void frmAbsoluteFullScreenVideo::Form_Load()
{
    using namespace settings;
    coverScreen();                                                                         // 1
    m_choice.setFlags(readBoolean(PlaySingleFile, Reader::Stationary),                    // 2
                      readText(VideoFile, Reader::PlaybackStoredName));
    m_choice.firstPick(readBoolean(PlayInRandomOrder, Reader::Stationary));
    setTopmost();                                                                          // 3
    loadBlockRest();                                                                       // 4
    const std::int16_t gradOn = readInt16(GradOn, Reader::Stationary);                    // 5
    const std::int16_t gradInterval = readInt16(FireGradInterval, Reader::Stationary);
    QString videoFileName = readText(VideoFile, Reader::Stationary);
    const QString lastDirectory = readText(PathToLastDirectory, Reader::Stationary);
    const QString backDrop = readText(BackDropColor, Reader::Stationary);
    m_mouseThreshold = readInt16(MouseSensitivity, Reader::Stationary);
    if (videoFileName.isEmpty()) {                                                         // 6
        videoFileName = lastDirectory;
        if (videoFileName.isEmpty()) {
            noVideoExit(frm640x480::noVideoText());
            return;
        }
    }
    setBackColor(rt::oleColor(toInt32(BackDropColor, backDrop)));                         // 7
    if (gradOn != 0) {
        Timer2->setEnabled(true);
        setBackColor(Qt::black);
    } else {
        Timer2->setEnabled(false);
    }
    Timer2->setInterval(gradInterval);
    m_choice.putVideo(videoFileName);                                                      // 8
    SaveSystemMutePreference();                                                            // 9
    ApplyScreensaverMutePreference();
    // 10: the player's size, in pixels, taken as twips: a small window in the corner.
    setGeometry(0, 0, rt::twipsToPixelsX(ActiveMovie1->width()), rt::twipsToPixelsY(ActiveMovie1->height()));
    sendToBack();                                                                          // 11
}

void frmAbsoluteFullScreenVideo::Form_Unload()
{
    SaverForm::Form_Unload();
    rt::endProgram(0);
}

void frmAbsoluteFullScreenVideo::ActiveMovie1_PositionChange()
{
    // Every step here goes on past a failing one.
    bool single = true;
    rt::ignoreErrors([&] { single = m_choice.singleFile(); });
    if (single) {
        double playable = 0;
        rt::ignoreErrors([&] { playable = ActiveMovie1->property16(); });
        if (playable != 0)
            rt::ignoreErrors([&] { ActiveMovie1->run(); });
        return;
    }
    bool randomOrder = false;
    rt::ignoreErrors([&] {
        randomOrder = settings::readBoolean(settings::PlayInRandomOrder, settings::Reader::Stationary);
    });
    rt::ignoreErrors([&] { m_choice.pickNext(randomOrder); });
}

void frmAbsoluteFullScreenVideo::passwordRefused()
{
    ActiveMovie1->run();
    ActiveMovie1->zOrder();
}

void frmAbsoluteFullScreenVideo::Timer2_Timer()
{
    setBackColor(Qt::black);
    paintGradientFromLevels();
}
