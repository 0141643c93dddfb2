/*
 * Runs libmpv's software renderer on its own thread. mpv's update callback and setTargetSize only
 * set flags under m_mutex and wake the thread. run() makes every render call outside the lock into
 * a back buffer, then swaps it into m_ready, from where takeFrame swaps it out to the caller.
 * Images circulate by swapping, so buffers are reused while the size holds.
 */
#include "player/framerenderer.h"

#include <mpv/render.h>

#include <pthread.h>

#include <cstdlib>

namespace {

// mpv converts fastest into rows and buffers aligned to 64 bytes; QImage's
// own allocation only aligns rows to 4.
QImage alignedImage(QSize size)
{
    // Rows are padded to a multiple of 64 bytes: a row 100 pixels wide is 400 bytes, stored in
    // 448.
    const qsizetype stride = (qsizetype(size.width()) * 4 + 63) & ~qsizetype(63);
    const size_t bytes = size_t(stride) * size_t(size.height());
    auto *data = static_cast<uchar *>(std::aligned_alloc(64, bytes));
    if (!data)
        return {};
    return QImage(data, size.width(), size.height(), stride, QImage::Format_RGB32,
                  [](void *p) { std::free(p); }, data);
}

} // namespace

FrameRenderer::FrameRenderer(mpv_handle *mpv, std::function<void()> frameReady)
    : m_frameReady(std::move(frameReady))
{
    if (!mpv)
        return;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // On failure no thread starts and the destructor returns at once; isValid reports false.
    if (mpv_render_context_create(&m_context, mpv, params) < 0) {
        m_context = nullptr;
        return;
    }
    m_thread = std::thread([this] { run(); });
    // A callback arriving before run() waits is not lost, because it sets a flag that the wait's
    // condition checks.
    mpv_render_context_set_update_callback(m_context, &FrameRenderer::onUpdate, this);
}

FrameRenderer::~FrameRenderer()
{
    if (!m_context)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    // The thread is joined first, so no render call can be running when the callback is cleared
    // and the context freed.
    mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
    mpv_render_context_free(m_context);
}

void FrameRenderer::onUpdate(void *self)
{
    // Called on one of mpv's threads: no mpv call may be made from here.
    auto *renderer = static_cast<FrameRenderer *>(self);
    {
        std::lock_guard lock(renderer->m_mutex);
        renderer->m_updatePending = true;
    }
    renderer->m_wake.notify_one();
}

void FrameRenderer::setTargetSize(QSize size)
{
    if (!m_context)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (size == m_targetSize)
            return;
        m_targetSize = size;
        m_redrawPending = true;
    }
    m_wake.notify_one();
}

bool FrameRenderer::takeFrame(QImage &frame)
{
    std::lock_guard lock(m_mutex);
    if (!m_haveReady)
        return false;
    // What the caller showed before goes back to be rendered into again.
    std::swap(frame, m_ready);
    m_haveReady = false;
    return true;
}

qint64 FrameRenderer::framesRendered() const
{
    std::lock_guard lock(m_mutex);
    return m_framesRendered;
}

qint64 FrameRenderer::framesReplaced() const
{
    std::lock_guard lock(m_mutex);
    return m_framesReplaced;
}

bool FrameRenderer::renderInto(QImage &target, QSize size, bool skip)
{
    // Skipping lets mpv move past the frame without drawing; nothing is published.
    if (skip) {
        int skipRendering = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SKIP_RENDERING, &skipRendering},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_context, params);
        return false;
    }
    // A buffer is reallocated only when the size changes; an allocation failure reports no frame.
    if (target.size() != size)
        target = alignedImage(size);
    if (target.isNull())
        return false;
    int swSize[2] = {size.width(), size.height()};
    size_t stride = size_t(target.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, swSize},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("bgr0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, target.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return mpv_render_context_render(m_context, params) >= 0;
}

void FrameRenderer::run()
{
    pthread_setname_np(pthread_self(), "player/render");
    QImage back;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_updatePending || m_redrawPending; });
        if (m_stop)
            break;
        // Flags are copied and cleared under the lock, so requests arriving during rendering set
        // them again and cause another pass.
        const bool update = m_updatePending;
        const bool redraw = m_redrawPending;
        m_updatePending = m_redrawPending = false;
        const QSize size = m_targetSize;
        lock.unlock();

        bool newFrame = false;
        // Only a new-frame result leads to rendering; other updates just let mpv go on.
        if (update)
            newFrame = mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME;
        bool finished = false;
        if (newFrame || redraw)
            finished = renderInto(back, size, size.isEmpty());

        lock.lock();
        if (finished) {
            // The slot holds either a frame nobody took or a buffer handed
            // back; either way it is ours to render into next.
            std::swap(back, m_ready);
            // The callback is made only when the slot was empty. A frame still untaken is replaced
            // and counted, since its notice was already sent.
            const bool notify = !m_haveReady;
            if (m_haveReady)
                ++m_framesReplaced;
            m_haveReady = true;
            ++m_framesRendered;
            if (notify) {
                // The callback runs without the lock, so it may call takeFrame or the counters
                // without deadlock.
                lock.unlock();
                m_frameReady();
                lock.lock();
            }
        }
    }
}
