#pragma once

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct mpv_handle;
struct mpv_render_context;

// libmpv's software renderer on a thread of its own. mpv tells us when a
// frame is due; this thread converts it into an image of the size shown,
// waiting for the frame's display time, and hands it over finished, so the
// user-interface thread only ever swaps and paints whole images.
class FrameRenderer
{
public:
    // `frameReady` is called from the render thread after a frame is finished;
    // it must only post something to the user-interface thread.
    FrameRenderer(mpv_handle *mpv, std::function<void()> frameReady);
    // Stops the thread, then frees the render context. Must run before the
    // mpv core is destroyed.
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer &) = delete;
    FrameRenderer &operator=(const FrameRenderer &) = delete;

    // False when mpv refused a software render context (video is then off).
    bool isValid() const { return m_context != nullptr; }

    // The size frames are rendered at (device pixels); empty renders nothing
    // but still lets mpv go on to its next frame. A change redraws the
    // current frame at the new size.
    void setTargetSize(QSize size);

    // Swaps the newest finished frame into `frame`; false when none came since
    // the last call. The image handed back is recycled for later frames.
    bool takeFrame(QImage &frame);

    // Frames finished since the start, and those among them replaced by a
    // newer one before they were taken (for benchmarks and diagnostics).
    qint64 framesRendered() const;
    qint64 framesReplaced() const;

private:
    static void onUpdate(void *self);
    void run();
    bool renderInto(QImage &target, QSize size, bool skip);

    mpv_render_context *m_context = nullptr;
    std::function<void()> m_frameReady;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_updatePending = false;
    bool m_redrawPending = false;
    QSize m_targetSize;
    QImage m_ready;           // a finished frame, or a buffer handed back
    bool m_haveReady = false; // m_ready holds a frame not yet taken
    qint64 m_framesRendered = 0;
    qint64 m_framesReplaced = 0;

    std::thread m_thread;
};
