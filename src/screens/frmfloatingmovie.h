#pragma once

#include "screens/floatingmotion.h"
#include "screens/saverform.h"
#include "settings/settingskeys.h"

#include <QElapsedTimer>
#include <QRect>

class FormTimer;

// What differs between the four floating screens.
struct FloatingScreenKind
{
    const char *formName;
    MediaPlayer::PictureSize pictureSize;
    QRect designTwips;               // the video window's place before a file opens
    const settings::Key *topKey;     // the remembered position
    const settings::Key *leftKey;
    settings::Reader reader;         // whose defaults ("PictureTrails", "FireGradInterval") apply
    bool shortNoVideoText;
    bool endOfVideoIgnoresErrors;
};

namespace floating {
extern const FloatingScreenKind FloatingMovie;
extern const FloatingScreenKind FloatingOneSixteenthMovie;
extern const FloatingScreenKind FloatingOneFourthMovie;
extern const FloatingScreenKind FloatingOneHalfScreenMovie;
} // namespace floating

// The floating screens: the video plays in a smaller window that glides and
// bounces off the screen's edges, or stands and jumps to a random place at
// the end of each clip, and starts where it stood when the screen saver
// last ended.
class frmFloatingMovie : public SaverForm
{
    Q_OBJECT

public:
    explicit frmFloatingMovie(const FloatingScreenKind &kind);

    static const QString &shortNoVideoText();

protected:
    void Form_Load() override;
    void storeForNextRun() override;
    void ActiveMovie1_PositionChange() override;
    bool testsPlayerMouseMove() const override { return false; }

private:
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void PlaceMovieAtRandom();
    void endOfVideo(bool ignoreErrors);
    // Puts the video window where the motion says; with persistent drawing
    // off, the strips it uncovers take the background colour.
    void applyMoviePosition();

    const FloatingScreenKind &m_kind;
    FormTimer *Timer1 = nullptr;
    FormTimer *Timer3 = nullptr;
    FloatingMotion m_motion;
    std::int16_t m_floatMode = 1;
    bool m_autoRedraw = true;
    int m_stepInterval = 0;        // "MovingMovieSpeed": one motion step per this many ms
    QElapsedTimer m_motionClock;
    qint64 m_stepsDone = 0;
};
