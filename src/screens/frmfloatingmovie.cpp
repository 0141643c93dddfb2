/*
 * Runs the four floating screens, which differ only in a FloatingScreenKind. Form_Load reads the
 * settings, then either starts Timer1, which steps the FloatingMotion and moves the player, or
 * leaves the player standing so that Timer3 puts it at a random place after each clip. Timer2
 * repaints the random gradient. The window's place is restored from the settings at load and
 * written back by storeForNextRun.
 */
#include "screens/frmfloatingmovie.h"

#include "platform/colors.h"
#include "platform/core/conversions.h"
#include "platform/core/runtimeerror.h"
#include "platform/formtimer.h"
#include "platform/handler.h"
#include "platform/units.h"
#include "screens/frm640x480.h"
#include "sound/muteprefs.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace floating {
using settings::Reader;
// Fields in order: form name, picture size, design place in twips, top and left keys, settings
// reader, whether the short no-video message is used, and whether the end of a clip ignores
// errors.
const FloatingScreenKind FloatingMovie{
    "frmFloatingMovie", MediaPlayer::PictureSize::ClipSize, QRect(120, 120, 570, 420),
    &settings::AMoviePositionTopWhenClosedFM, &settings::AMoviePositionLeftWhenClosedFM,
    Reader::FloatingMovie, true, false};
const FloatingScreenKind FloatingOneSixteenthMovie{
    "frmFloatingOneSixteenthMovie", MediaPlayer::PictureSize::OneSixteenthScreen, QRect(240, 180, 390, 240),
    &settings::AMoviePositionTopWhenClosed16th, &settings::AMoviePositionLeftWhenClosed16th,
    Reader::FloatingSized, false, true};
const FloatingScreenKind FloatingOneFourthMovie{
    "frmFloatingOneFourthMovie", MediaPlayer::PictureSize::OneFourthScreen, QRect(180, 180, 330, 240),
    &settings::AMoviePositionTopWhenClosedFourth, &settings::AMoviePositionLeftWhenClosedFourth,
    Reader::FloatingSized, false, false};
const FloatingScreenKind FloatingOneHalfScreenMovie{
    "frmFloatingOneHalfScreenMovie", MediaPlayer::PictureSize::OneHalfScreen, QRect(120, 180, 450, 360),
    &settings::AMoviePositionTopWhenClosedHalf, &settings::AMoviePositionLeftWhenClosedHalf,
    Reader::FloatingSized, false, false};
} // namespace floating

namespace {
// A gliding window is shown at most this often (50 times a second). A faster
// speed still makes its steps at its own rate, several per showing.
constexpr int PresentIntervalMs = 20;
// After a stall the glide goes on from where it stood rather than jumping.
constexpr qint64 MaxStepsPerShowing = 8;
} // namespace

const QString &frmFloatingMovie::shortNoVideoText()
{
    static const QString text = QStringLiteral(
        "There are no .mpg or .avi video files selected. It will be necessary to click the 'Settings...' button "
        "again and then click on the 'Click here to configure the Video Screensaver Mode' button to select a video "
        "file. Using the Copy Utility will automatically select a file to use in the video scrensaver.");
    return text;
}

frmFloatingMovie::frmFloatingMovie(const FloatingScreenKind &kind)
    : SaverForm(kind.pictureSize)
    , m_kind(kind)
{
    setObjectName(QString::fromLatin1(kind.formName));
    Timer1 = new FormTimer(this, 1, false);
    Timer3 = new FormTimer(this, 500, false);
    // Timer2 comes from SaverForm; it starts here as a 1 s gradient repaint, and Form_Load later
    // sets it from GradOn and FireGradInterval.
    Timer2->setInterval(1000);
    Timer2->setEnabled(true);
    // The design place is given in twips and turned into pixels; the motion starts from it until
    // Form_Load restores the remembered place.
    const QRect design = rt::twipsRect(kind.designTwips.x(), kind.designTwips.y(), kind.designTwips.width(),
                                       kind.designTwips.height());
    ActiveMovie1->setGeometry(design);
    m_motion.left = float(design.x());
    m_motion.top = float(design.y());
    connect(Timer1, &FormTimer::timer, this, [this] { rt::handler([this] { Timer1_Timer(); }); });
    connect(Timer2, &FormTimer::timer, this, [this] { rt::handler([this] { Timer2_Timer(); }); });
    connect(Timer3, &FormTimer::timer, this, [this] { rt::handler([this] { Timer3_Timer(); }); });
}

void frmFloatingMovie::Form_Load()
{
    using namespace settings;
    const Reader reader = m_kind.reader;
    coverScreen();
    firstPlaylistPick(reader);
    setTopmost();
    coverScreen();
    loadBlockRest();
    // Reset so that each load starts the glide right and down.
    m_motion.horizontalStep = 2;
    m_motion.verticalStep = 1;
    const std::int16_t gradOn = readInt16(GradOn, reader);
    const QString gradIntervalText = readText(FireGradInterval, reader);
    const std::int16_t gradInterval = toInt16(FireGradInterval, gradIntervalText);
    const std::int16_t trails = readInt16(PictureTrails, reader);
    m_floatMode = readInt16(MovieWillFloat, reader);
    const QString speedText = readText(MovingMovieSpeed, reader);
    const std::int16_t speed = toInt16(MovingMovieSpeed, speedText);
    const QString backDrop = readText(BackDropColor, reader);
    m_mouseThreshold = readInt16(MouseSensitivity, reader);
    if (trails != 0)
        useSetting(BackDropColor, backDrop, [&] { setBackColor(rt::oleColor(toInt32(BackDropColor, backDrop))); });
    else
        setBackColor(Qt::black);
    QString videoFileName = readText(VideoFile, reader);
    // Only trails value 1 turns persistent drawing off, so that applyMoviePosition fills the
    // strips it uncovers; any other nonzero value keeps the backdrop colour without that fill.
    if (trails == 1)
        m_autoRedraw = false;
    const QString lastDirectory = readText(PathToLastDirectory, reader);
    // Float mode 0 keeps the window standing and jumps it at clip ends, and mode 1 glides it. Any
    // other value starts neither timer here.
    if (m_floatMode == 0) {
        Timer1->setEnabled(false);
    } else if (m_floatMode == 1) {
        Timer3->setEnabled(false);
        Timer1->setEnabled(true);
        // 0 never ticks; below 0 is an invalid value
        useSetting(MovingMovieSpeed, speedText, [&] { Timer1->setInterval(speed); });
        m_stepInterval = speed;
        // A speed under 20 ms still moves at its own rate: the timer ticks every 20 ms and
        // Timer1_Timer makes the missing steps in each tick.
        if (speed > 0 && speed < PresentIntervalMs)
            Timer1->setInterval(PresentIntervalMs);
        m_motionClock.start();
    }
    // With no video named, the last directory stands as the name; with neither, the form closes,
    // shows the message and ends the program.
    if (videoFileName.isEmpty()) {
        videoFileName = lastDirectory;
        if (videoFileName.isEmpty()) {
            noVideoExit(m_kind.shortNoVideoText ? shortNoVideoText() : frm640x480::noVideoText());
            return;
        }
    }
    // The gradient runs only when GradOn is nonzero; its interval is taken from FireGradInterval
    // when useSetting accepts that text.
    Timer2->setEnabled(gradOn != 0);
    useSetting(FireGradInterval, gradIntervalText, [&] { Timer2->setInterval(gradInterval); });
    m_choice.putVideo(videoFileName);
    const float top = readSingle(*m_kind.topKey, reader);
    const float left = readSingle(*m_kind.leftKey, reader);
    // Example: a top of 900 on a 1024x768 screen lies below the screen, so the window starts at 0,
    // 0.
    const QPointF restored = restoredPosition(top, left, rt::screenPixels());
    m_motion.top = float(restored.y());
    m_motion.left = float(restored.x());
    applyMoviePosition();
    SaveSystemMutePreference();
    ApplyScreensaverMutePreference();
}

void frmFloatingMovie::storeForNextRun()
{
    // Called from SaverForm::Form_Unload, so the next run's Form_Load starts from this place.
    settings::writeSingle(*m_kind.topKey, m_motion.top);
    settings::writeSingle(*m_kind.leftKey, m_motion.left);
}

void frmFloatingMovie::Timer1_Timer()
{
    qint64 steps = 1;
    // At a speed of 20 ms or more, each tick is one step; below that, the count comes from the
    // clock.
    if (m_stepInterval < PresentIntervalMs) {
        // The steps a timer at the speed would have made since the last showing.
        const qint64 due = m_motionClock.elapsed() / std::max(m_stepInterval, FormTimer::MinimumInterval);
        // Example, with a speed of 10 at or above the minimum: at 200 ms with 12 steps done, due
        // is 20, so 8 steps run and done becomes 20. After a stall to 1200 ms, due is 120, but
        // still only 8 steps run, and done jumps to 112, so the missed steps are dropped, not made
        // up later.
        steps = std::clamp<qint64>(due - m_stepsDone, 1, MaxStepsPerShowing);
        m_stepsDone = std::max(m_stepsDone + steps, due - MaxStepsPerShowing);
    }
    for (qint64 i = 0; i < steps; ++i)
        m_motion.step(QSizeF(ActiveMovie1->size()), QRectF(rect()));
    applyMoviePosition();
}

void frmFloatingMovie::Timer2_Timer()
{
    paintGradientFromLevels();
}

void frmFloatingMovie::Timer3_Timer()
{
    PlaceMovieAtRandom();
    // One jump per clip end: the timer turns itself off after moving the player.
    Timer3->setEnabled(false);
}

void frmFloatingMovie::PlaceMovieAtRandom()
{
    m_motion.placeAtRandom(QSizeF(ActiveMovie1->size()), QRectF(rect()), m_random);
    applyMoviePosition();
    // In standing mode with one file, the end of a clip only turns Timer3 on, so this run is what
    // plays the file again.
    ActiveMovie1->run();
}

void frmFloatingMovie::ActiveMovie1_PositionChange()
{
    // Only kinds marked so, here the one-sixteenth screen, pass failing steps over; the others run
    // under rt::handler.
    if (m_kind.endOfVideoIgnoresErrors)
        endOfVideo(true);
    else
        rt::handler([this] { endOfVideo(false); });
}

void frmFloatingMovie::endOfVideo(bool ignoreErrors)
{
    // Runs one step; with errors ignored a failing step is skipped.
    auto step = [ignoreErrors](const std::function<void()> &f) {
        if (ignoreErrors)
            return rt::ignoreErrors(f);
        f();
        return true;
    };
    if (m_choice.singleFile()) {
        double playable = 1; // a failing read counts as playable
        step([&] { playable = ActiveMovie1->property16(); });
        // A reading of 0 ends here: the clip is neither replayed nor moved.
        if (playable == 0)
            return;
        // The standing window jumps and then replays through Timer3, and the gliding one replays
        // at once; any other mode does nothing.
        if (m_floatMode == 0)
            step([&] { Timer3->setEnabled(true); });
        else if (m_floatMode == 1)
            step([&] { ActiveMovie1->run(); });
        return;
    }
    // For a playlist the standing window jumps too, and the play order is read at each clip end
    // before the next pick.
    if (m_floatMode == 0)
        step([&] { Timer3->setEnabled(true); });
    bool randomOrder = false;
    step([&] { randomOrder = settings::readBoolean(settings::PlayInRandomOrder, m_kind.reader); });
    step([&] { m_choice.pickNext(randomOrder); });
}

void frmFloatingMovie::applyMoviePosition()
{
    const QRect before = ActiveMovie1->geometry();
    const QPoint at(int(std::lround(m_motion.left)), int(std::lround(m_motion.top)));
    // Positions are rounded to whole pixels, so a move that leaves the rounded place unchanged
    // moves and paints nothing.
    if (at == before.topLeft())
        return;
    if (!m_autoRedraw && isVisible()) {
        // Without persistent drawing the uncovered strips show the background colour.
        const QRegion uncovered = QRegion(before) - QRegion(QRect(at, before.size()));
        QPainter painter(&canvas());
        for (const QRect &r : uncovered)
            painter.fillRect(r, backColor());
    }
    ActiveMovie1->move(at);
}
