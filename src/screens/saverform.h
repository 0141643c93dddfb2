#pragma once

#include "platform/core/randomizer.h"
#include "platform/core/screenlock.h"
#include "player/mediaplayer.h"
#include "screens/mousetest.h"
#include "screens/videochoice.h"
#include "settings/settingskeys.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

class FormTimer;
class InputGrab;
class StayOnTop;

// What every playback screen does as a screen saver window: it covers the
// screen on top of everything, hides the cursor, ends on a click, a key or a
// mouse movement beyond the threshold, asks for the password first when
// the host wants one, and puts everything back when it closes. It also owns
// the form's persistent drawing surface and the video picks. Inside a host's
// window (a screen locker's) it fills that window instead of the screen, and
// leaves the input, the pointer and the password to the host.
class SaverForm : public QWidget
{
    Q_OBJECT

public:
    ~SaverForm() override;

    // The form's load sequence; the form shows itself when it stays loaded.
    void Load();

    // Ends the screen because the program is told to end from outside (a
    // host, a locker, a logout): no password question, only the unload
    // sequence, so that everything is put back as after any other end.
    void unloadFromOutside();

    MediaPlayer *ActiveMovie1 = nullptr;

protected:
    explicit SaverForm(MediaPlayer::PictureSize pictureSize);

    // The screen's own load sequence and its own unload.
    virtual void Form_Load() = 0;
    virtual void Form_Unload();
    // At unload, once the cursor and input are back: what this screen keeps
    // for its next run.
    virtual void storeForNextRun() {}
    // The end of a clip (the player's PositionChange).
    virtual void ActiveMovie1_PositionChange() = 0;
    // After a refused password the screen goes on; some screens do more.
    virtual void passwordRefused() {}
    // Whether the exits that the player and the form's mouse test cause stop the player first.
    virtual bool stopsPlayerOnExit() const { return false; }
    // Whether mouse movement over the player runs the mouse test.
    virtual bool testsPlayerMouseMove() const { return true; }

    // The start of every load: the single-file flag, the stored name, and
    // the first playlist pick.
    void firstPlaylistPick(settings::Reader reader);

    // The first of the shared load steps: stays on top of every other window.
    void setTopmost();
    // The rest of the shared load steps: password flag, platform, running flag, hidden cursor.
    void loadBlockRest();
    bool passwordRuleHolds() const;

    // Shared unload steps.
    void showCursorAgain();
    void clearRunningFlag();

    // Ends the screen saver at once (errors ignored): stops the player when
    // asked, unloads the hidden playlist editor, unloads this form.
    void StopAndExit(bool stopPlayer, bool unloadPlaylist = true);

    // The no-video case: unloads the form, shows the message, ends the program.
    void noVideoExit(const QString &message);
    // Whether the unload running now is that of the no-video case, which
    // ends the program only once the message has been read.
    bool inNoVideoExit() const { return m_inNoVideoExit; }

    // Moves to 0, 0 with the whole screen's size.
    void coverScreen();
    // Puts the form behind every other window, also once it is shown.
    void sendToBack();

    // The persistent drawing surface ("AutoRedraw"): what is drawn on the
    // form lives in this image and shows again after any cover.
    QImage &canvas()
    {
        ensureCanvas();
        return m_canvas;
    }
    void ensureCanvas();
    // Sets the background colour, which clears the form to it.
    void setBackColor(const QColor &colour);
    QColor backColor() const { return m_backColor; }
    // One gradient repaint over what is on the form, from the levels stored now.
    void paintGradientFromLevels();

    Randomizer m_random;
    VideoChoice m_choice;
    std::int16_t m_mouseThreshold = 4;
    FormTimer *Timer2 = nullptr;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int HostWatchIntervalMs = 400;
    // Whether the screen is drawn inside a host's window (a screen locker's).
    static bool hosted();
    // Puts the loaded form inside the host's window and watches that window.
    void showInHost();
    bool QueryUnload();
    void formClickOrKey();
    void playerClickOrKey();
    void playerMouseMove(double x, double y);
    void clipCannotPlay();

    QImage m_canvas;
    QColor m_backColor = Qt::black;
    MouseTest m_formMouse;
    MouseTest m_playerMouse;
    InputGrab *m_grab = nullptr;
    StayOnTop *m_stayOnTop = nullptr;
    ScreenLock m_screenLock;
    bool m_runningFlag = false;
    bool m_sentToBack = false;
    bool m_pressed = false;
    bool m_inQueryUnload = false;
    bool m_unloaded = false;
    bool m_inNoVideoExit = false;
};
