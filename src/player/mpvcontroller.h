#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

struct mpv_handle;
struct mpv_event;
class FrameRenderer;

// Everything that talks to libmpv: one mpv core with its software renderer,
// and the state of the one clip it holds. It turns mpv's events into the
// few facts the player control needs: the clip's picture size once its
// first frame is decoded, its end (after which it stands paused at its
// start), and its failure. All calls and signals are on the thread that
// created it; decoding and frame conversion run on mpv's and the renderer's
// threads.
class MpvController : public QObject
{
    Q_OBJECT

public:
    explicit MpvController(QObject *parent = nullptr);
    // Renderer first (its thread, then its render context), then the core.
    ~MpvController() override;

    // False when no mpv core could be made; every call is then harmless.
    bool isAvailable() const { return m_mpv != nullptr; }

    // Loads a clip by path and plays it, replacing the clip held before. A name
    // that is not a regular file fails at once without reaching mpv.
    void open(const QString &path);
    // Plays the clip from where it stands.
    void run();
    // Holds the clip where it stands.
    void stop();

    // True once the current clip has a decoded video frame and until it fails
    // or is replaced.
    bool isPlayable() const { return m_playable; }
    // The clip's display size (aspect applied); empty until known.
    QSize videoSize() const { return m_videoSize; }
    // Where the clip stands, in seconds from its start; 0 without a clip.
    double position() const;

    // Frames: rendered at this size, taken when frameReady() says so.
    void setTargetSize(QSize size);
    bool takeFrame(QImage &frame);
    qint64 framesRendered() const;
    // Frames mpv dropped while decoding or showing the current clip, and
    // frames replaced by newer ones before they were taken (since the start).
    qint64 droppedFrames() const;

signals:
    // The current clip's first frame is decoded; its display size.
    void videoSizeChanged(QSize size);
    // The clip played to its end; it now stands paused at its start.
    void endOfClip();
    // The current clip cannot be played (missing, not video, undecodable).
    void clipFailed();
    // A rendered frame waits in takeFrame().
    void frameReady();

private:
    static void onWakeup(void *self);
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void onFileLoaded();
    void onVideoReconfig();
    void onEofReached(bool reached);
    // How far the file asks its video to be turned, in degrees clockwise:
    // the track mpv plays, and before it has chosen, the one it will choose.
    qint64 rotationOfChosenTrack() const;
    qint64 rotationOfTrackToChoose() const;
    // Turns the clip's picture by that many degrees clockwise.
    void setTurn(qint64 degrees);
    void fail(const char *why);
    void setPaused(bool paused);
    void command(std::initializer_list<const char *> args);

    mpv_handle *m_mpv = nullptr;
    std::unique_ptr<FrameRenderer> m_renderer;
    std::atomic<bool> m_drainPosted{false};

    qint64 m_entryId = 0;        // mpv's playlist entry of the current clip, 0 when none
    qint64 m_startedId = 0;      // the entry mpv is busy with now
    bool m_loaded = false;       // the current clip is open and has a video track
    bool m_playable = false;
    bool m_failed = false;
    bool m_atEnd = false;        // its end was handled; waiting for it to leave the end
    bool m_wantPlaying = false;  // Run (true) or Stop (false) was the last word
    QSize m_videoSize;
    QByteArray m_turnFilter;     // mpv's video filter now
};
