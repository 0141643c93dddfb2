/*
 * Holds what the standing-picture screens share. The constructor connects Timer2's ticks to a
 * repaint that starts from black. readSettingsAndSetBackground turns the stored settings into the
 * backdrop, the timer state and its interval, and the video name, and it also turns the timer on
 * or off. endOfClip decides what plays next, either the same clip again or a playlist pick.
 */
#include "screens/stationaryform.h"

#include "platform/colors.h"
#include "platform/core/conversions.h"
#include "platform/core/runtimeerror.h"
#include "platform/formtimer.h"
#include "platform/handler.h"
#include "screens/frm640x480.h"
#include "settings/settingskeys.h"

StationaryForm::StationaryForm(MediaPlayer::PictureSize pictureSize)
    : SaverForm(pictureSize)
{
    connect(Timer2, &FormTimer::timer, this, [this] { rt::handler([this] { Timer2_Timer(); }); });
}

QString StationaryForm::readSettingsAndSetBackground()
{
    using namespace settings;
    const std::int16_t gradOn = readInt16(GradOn, Reader::Stationary);
    const QString gradIntervalText = readText(FireGradInterval, Reader::Stationary);
    const std::int16_t gradInterval = toInt16(FireGradInterval, gradIntervalText);
    QString videoFileName = readText(VideoFile, Reader::Stationary);
    const QString lastDirectory = readText(PathToLastDirectory, Reader::Stationary);
    const QString backDrop = readText(BackDropColor, Reader::Stationary);
    m_mouseThreshold = readInt16(MouseSensitivity, Reader::Stationary);
    // The video name falls back to the last directory. Only when both are empty does the load end
    // in the no-video exit, and it does so before the backdrop or the timer is touched.
    if (videoFileName.isEmpty()) {
        videoFileName = lastDirectory;
        if (videoFileName.isEmpty()) {
            noVideoExit(frm640x480::noVideoText());
            return {};
        }
    }
    useSetting(BackDropColor, backDrop, [&] { setBackColor(rt::oleColor(toInt32(BackDropColor, backDrop))); });
    // With the gradient on, the screen stays black until its first repaint.
    if (gradOn != 0) {
        // Black is set after the backdrop colour, so with the gradient on that colour is replaced
        // before it is ever painted.
        Timer2->setEnabled(true);
        setBackColor(Qt::black);
    } else {
        Timer2->setEnabled(false);
    }
    useSetting(FireGradInterval, gradIntervalText, [&] { Timer2->setInterval(gradInterval); });
    return videoFileName;
}

void StationaryForm::endOfClip(bool ignoreErrors)
{
    // With ignoreErrors each step runs under rt::ignoreErrors, so a failing step leaves its
    // variable at the value it had before the step.
    auto step = [ignoreErrors](const std::function<void()> &f) {
        if (ignoreErrors)
            rt::ignoreErrors(f);
        else
            f();
    };
    if (m_choice.singleFile()) {
        // In single-file mode no pick is made: the same clip runs again only when the player's
        // property16 is nonzero.
        double playable = 0;
        step([&] { playable = ActiveMovie1->property16(); });
        if (playable != 0)
            step([&] { ActiveMovie1->run(); });
        return;
    }
    // Read again at every end, so a change made meanwhile takes effect.
    bool randomOrder = false;
    // If this read fails while errors are ignored, randomOrder stays false and the next clip is
    // picked in order.
    step([&] { randomOrder = settings::readBoolean(settings::PlayInRandomOrder, settings::Reader::Stationary); });
    step([&] { m_choice.pickNext(randomOrder); });
}

void StationaryForm::Timer2_Timer()
{
    // Clearing to black first makes every repaint start from the same background instead of
    // drawing over the last gradient.
    setBackColor(Qt::black);
    paintGradientFromLevels();
}
