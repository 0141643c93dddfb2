#include "frm640x480.h"

#include "conversions.h"
#include "formtimer.h"
#include "muteprefs.h"
#include "runtimeerror.h"
#include "settingskeys.h"
#include "videoscr.h"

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
    : SaverForm(MediaPlayer::PictureSize::DoubleClipSize)
{
    connect(Timer2, &FormTimer::timer, this, [this] { rt::handler([this] { Timer2_Timer(); }); });
}

int frm640x480::stationaryOffset(const QString &screenSizeText)
{
    static const QHash<QString, int> offsets{
        {QStringLiteral("640x480"), 0},     {QStringLiteral("800x600"), 50},
        {QStringLiteral("1024x768"), 150},  {QStringLiteral("1152x864"), 248},
        {QStringLiteral("1280x1024"), 338}, {QStringLiteral("1600x1200"), 418},
    };
    return offsets.value(screenSizeText, 0);
}

void frm640x480::Form_Load()
{
    using namespace settings;
    coverScreen();                                                                         // 1
    m_choice.setFlags(readBoolean(PlaySingleFile, Reader::Stationary),                    // 2
                      readText(VideoFile, Reader::PlaybackStoredName));
    m_choice.firstPick(readBoolean(PlayInRandomOrder, Reader::Stationary));
    setTopmost();                                                                          // 3
    coverScreen();                                                                         // 4
    loadBlockRest();                                                                       // 5
    const std::int16_t gradOn = readInt16(GradOn, Reader::Stationary);                    // 6
    const std::int16_t gradInterval = readInt16(FireGradInterval, Reader::Stationary);
    QString videoFileName = readText(VideoFile, Reader::Stationary);                      // 7
    const QString lastDirectory = readText(PathToLastDirectory, Reader::Stationary);
    const QString backDrop = readText(BackDropColor, Reader::Stationary);
    m_mouseThreshold = readInt16(MouseSensitivity, Reader::Stationary);
    if (videoFileName.isEmpty()) {                                                         // 8
        videoFileName = lastDirectory;
        if (videoFileName.isEmpty()) {
            noVideoExit(noVideoText());
            return;
        }
    }
    setBackColor(rt::oleColor(toInt32(BackDropColor, backDrop)));                         // 9
    if (gradOn != 0) {                                                                     // 10
        Timer2->setEnabled(true);
        setBackColor(Qt::black);
    } else {
        Timer2->setEnabled(false);
    }
    Timer2->setInterval(gradInterval);
    m_choice.putVideo(videoFileName);                                                      // 11
    ActiveMovie1->setEnabled(true);                                                        // 12
    const QString sizeText = videoscr::ScreenSizeText();                                   // 13
    videoscr::StoreTwipsPerPixel();
    const int offset = stationaryOffset(sizeText);                                        // 14
    ActiveMovie1->move(offset, ActiveMovie1->y());
    ActiveMovie1->move(ActiveMovie1->x(), offset);
    SaveSystemMutePreference();                                                            // 15
    ApplyScreensaverMutePreference();
}

void frm640x480::ActiveMovie1_PositionChange()
{
    rt::handler([this] {
        if (m_choice.singleFile()) {
            if (ActiveMovie1->property16() != 0)
                ActiveMovie1->run();
        } else {
            m_choice.pickNext(settings::readBoolean(settings::PlayInRandomOrder, settings::Reader::Stationary));
        }
    });
}

void frm640x480::Timer2_Timer()
{
    setBackColor(Qt::black);
    paintGradientFromLevels();
}
