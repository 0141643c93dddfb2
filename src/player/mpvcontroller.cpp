#include "player/mpvcontroller.h"

#include "platform/core/filenamebytes.h"
#include "player/framerenderer.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>

#include <mpv/client.h>

#include <sys/stat.h>

#include <chrono>
#include <clocale>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcPlayer, "quorlix.player", QtWarningMsg)

namespace {

enum ObservedProperty : uint64_t { EofReached = 1 };
enum Hook : uint64_t { Preloaded = 1 };

// How the screen saver needs mpv: nothing from the user's own mpv setup, no
// controls or key bindings of its own, no say over the system's screen saver,
// and a clip that stays open at its end so it can stand at its start again.
const char *const Options[][2] = {
    {"config", "no"},
    {"terminal", "no"},
    {"vo", "libmpv"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"osd-level", "0"},
    {"stop-screensaver", "no"},
    {"load-scripts", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"ytdl", "no"},
    {"sub-auto", "no"},
    {"keep-open", "yes"},
    {"idle", "yes"},
    {"hwdec", "no"},
    // The software renderer cannot turn a picture (a portrait phone clip
    // aborts the whole program in it); a filter turns it instead.
    {"video-rotate", "no"},
    {"audio-client-name", "quorlix-videoscr"},
    // The sound server, else ALSA's default device; no output is no error.
    {"ao", "pulse,alsa"},
};

// The path's bytes, absolute. Worked out on the text, not through QFileInfo,
// which would lose bytes of the name that are not UTF-8.
QByteArray absolutePathBytes(const QString &path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    return encodeFileName(QDir::cleanPath(absolute));
}

// The filter that shows a clip upright, for its rotation in degrees
// clockwise; the nearest quarter turn, empty for none.
const char *turnFilter(qint64 degrees)
{
    switch ((degrees % 360 + 360 + 45) / 90 % 4) {
    case 1:
        return "transpose=clock";
    case 2:
        return "hflip,vflip";
    case 3:
        return "transpose=cclock";
    default:
        return "";
    }
}

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(encodeFileName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

MpvController::MpvController(QObject *parent)
    : QObject(parent)
{
    // mpv refuses to start under a locale whose decimal point is not ".".
    std::setlocale(LC_NUMERIC, "C");
    m_mpv = mpv_create();
    if (!m_mpv) {
        qCWarning(lcPlayer) << "mpv could not be created";
        return;
    }
    for (const auto &option : Options) {
        if (mpv_set_option_string(m_mpv, option[0], option[1]) < 0)
            qCWarning(lcPlayer) << "mpv option not taken:" << option[0];
    }
    if (lcPlayer().isDebugEnabled())
        mpv_request_log_messages(m_mpv, "warn");
    if (mpv_initialize(m_mpv) < 0) {
        qCWarning(lcPlayer) << "mpv could not be initialised";
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    // The renderer must exist before a clip opens, or mpv opens a window of its own.
    m_renderer = std::make_unique<FrameRenderer>(m_mpv, [this] {
        QMetaObject::invokeMethod(this, &MpvController::frameReady, Qt::QueuedConnection);
    });
    if (!m_renderer->isValid())
        qCWarning(lcPlayer) << "mpv's software renderer is not available";
    mpv_observe_property(m_mpv, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    // Once a file is open and before its decoding starts: the turn is set then,
    // so that the first frame and the first size are upright.
    mpv_hook_add(m_mpv, Preloaded, "on_preloaded", 0);
    mpv_set_wakeup_callback(m_mpv, &MpvController::onWakeup, this);
}

MpvController::~MpvController()
{
    if (m_mpv) {
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        // A file waiting on our hook would hold mpv's core until we answer.
        for (const mpv_event *event = mpv_wait_event(m_mpv, 0); event->event_id != MPV_EVENT_NONE;
             event = mpv_wait_event(m_mpv, 0)) {
            if (event->event_id == MPV_EVENT_HOOK)
                mpv_hook_continue(m_mpv, static_cast<const mpv_event_hook *>(event->data)->id);
        }
        // mpv's video output waits up to 200 ms for each frame it hands over
        // to be rendered. Closing it while the renderer still takes frames
        // lets everything after this end at once.
        const char *stop[] = {"stop", nullptr};
        mpv_command(m_mpv, stop);
        for (int i = 0; i < 100 && m_renderer && m_renderer->isValid(); ++i) {
            int configured = 0;
            if (mpv_get_property(m_mpv, "vo-configured", MPV_FORMAT_FLAG, &configured) < 0 || !configured)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    m_renderer.reset();
    if (m_mpv)
        mpv_terminate_destroy(m_mpv);
}

void MpvController::onWakeup(void *self)
{
    // Called on one of mpv's threads: only post to our own thread.
    auto *controller = static_cast<MpvController *>(self);
    if (!controller->m_drainPosted.exchange(true))
        QMetaObject::invokeMethod(controller, &MpvController::drainEvents, Qt::QueuedConnection);
}

void MpvController::open(const QString &path)
{
    m_entryId = 0;
    m_loaded = m_playable = m_failed = m_atEnd = false;
    m_videoSize = QSize();
    m_wantPlaying = true;
    if (!m_mpv || !isRegularFile(path)) {
        // Whatever played before stops; a directory, a device or a pipe never
        // reaches mpv, which would read a folder as a playlist or wait on a pipe.
        if (m_mpv)
            command({"stop"});
        m_failed = true;
        emit clipFailed();
        return;
    }
    // Held until the clip proves to have video, so a sound-only file stays silent.
    setPaused(true);
    const QByteArray file = absolutePathBytes(path);
    const char *args[] = {"loadfile", file.constData(), "replace", nullptr};
    mpv_node result;
    if (mpv_command_ret(m_mpv, args, &result) < 0) {
        m_failed = true;
        emit clipFailed();
        return;
    }
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0
                && result.u.list->values[i].format == MPV_FORMAT_INT64)
                m_entryId = result.u.list->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
}

void MpvController::run()
{
    m_wantPlaying = true;
    if (m_loaded)
        setPaused(false);
}

void MpvController::stop()
{
    m_wantPlaying = false;
    if (m_loaded)
        setPaused(true);
}

void MpvController::setTargetSize(QSize size)
{
    if (m_renderer)
        m_renderer->setTargetSize(size);
}

bool MpvController::takeFrame(QImage &frame)
{
    return m_renderer && m_renderer->takeFrame(frame);
}

qint64 MpvController::framesRendered() const
{
    return m_renderer ? m_renderer->framesRendered() : 0;
}

double MpvController::position() const
{
    double seconds = 0;
    if (m_mpv && m_loaded)
        mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds);
    return seconds;
}

qint64 MpvController::droppedFrames() const
{
    if (!m_mpv)
        return 0;
    int64_t shown = 0;
    int64_t decoded = 0;
    mpv_get_property(m_mpv, "frame-drop-count", MPV_FORMAT_INT64, &shown);
    mpv_get_property(m_mpv, "decoder-frame-drop-count", MPV_FORMAT_INT64, &decoded);
    return shown + decoded + (m_renderer ? m_renderer->framesReplaced() : 0);
}

void MpvController::drainEvents()
{
    m_drainPosted = false;
    // A handler of our signals may delete us; stop reading events then.
    QPointer<MpvController> self(this);
    while (self && m_mpv) {
        const mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvController::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        m_startedId = start->playlist_entry_id;
        // Anything after our entry came from a file mpv read as a playlist.
        if (m_entryId != 0 && m_startedId > m_entryId)
            command({"stop"});
        break;
    }
    case MPV_EVENT_HOOK: {
        // Every file mpv opens waits here, ours or one already replaced.
        const auto *hook = static_cast<const mpv_event_hook *>(event.data);
        if (event.reply_userdata == Preloaded)
            setTurn(rotationOfTrackToChoose());
        mpv_hook_continue(m_mpv, hook->id);
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (m_entryId != 0 && m_startedId == m_entryId && !m_failed)
            onFileLoaded();
        break;
    case MPV_EVENT_VIDEO_RECONFIG:
        if (m_loaded)
            onVideoReconfig();
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (event.reply_userdata == EofReached) {
            const bool reached = property->format == MPV_FORMAT_FLAG && *static_cast<int *>(property->data);
            onEofReached(reached);
        }
        break;
    }
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        // With keep-open our clip only ends this way when it failed, was
        // expanded as a playlist, or was stopped because it was unfit.
        if (end->playlist_entry_id == m_entryId && m_entryId != 0 && !m_failed)
            fail(end->reason == MPV_END_FILE_REASON_REDIRECT ? "read as a playlist" : "ended by mpv");
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *message = static_cast<const mpv_event_log_message *>(event.data);
        qCDebug(lcPlayer).noquote() << message->prefix << QString::fromUtf8(message->text).trimmed();
        break;
    }
    default:
        break;
    }
}

void MpvController::onFileLoaded()
{
    // A still picture or a sound file's cover art is no video.
    int image = 0;
    int albumArt = 0;
    const bool video = mpv_get_property(m_mpv, "current-tracks/video/image", MPV_FORMAT_FLAG, &image) >= 0;
    if (video)
        mpv_get_property(m_mpv, "current-tracks/video/albumart", MPV_FORMAT_FLAG, &albumArt);
    if (!video || image || albumArt) {
        fail("no video track, or only a still picture");
        return;
    }
    // Before decoding mpv had not chosen its video track; when it chose
    // another than the one guessed, the turn follows it now.
    setTurn(rotationOfChosenTrack());
    m_loaded = true;
    setPaused(!m_wantPlaying);
}

qint64 MpvController::rotationOfChosenTrack() const
{
    int64_t degrees = 0;
    mpv_get_property(m_mpv, "current-tracks/video/demux-rotation", MPV_FORMAT_INT64, &degrees);
    return degrees;
}

qint64 MpvController::rotationOfTrackToChoose() const
{
    // mpv will choose the first video marked as default, else the first
    // video; never cover art.
    int64_t count = 0;
    mpv_get_property(m_mpv, "track-list/count", MPV_FORMAT_INT64, &count);
    int64_t degrees = 0;
    bool found = false;
    for (int64_t i = 0; i < count; ++i) {
        const QByteArray track = "track-list/" + QByteArray::number(qint64(i)) + '/';
        char *type = mpv_get_property_string(m_mpv, (track + "type").constData());
        const bool video = type && qstrcmp(type, "video") == 0;
        mpv_free(type);
        int albumArt = 0;
        int isDefault = 0;
        mpv_get_property(m_mpv, (track + "albumart").constData(), MPV_FORMAT_FLAG, &albumArt);
        mpv_get_property(m_mpv, (track + "default").constData(), MPV_FORMAT_FLAG, &isDefault);
        if (!video || albumArt || (found && !isDefault))
            continue;
        int64_t rotation = 0;
        mpv_get_property(m_mpv, (track + "demux-rotation").constData(), MPV_FORMAT_INT64, &rotation);
        degrees = rotation;
        found = true;
        if (isDefault)
            break;
    }
    return degrees;
}

void MpvController::setTurn(qint64 degrees)
{
    const QByteArray filter = turnFilter(degrees);
    if (filter == m_turnFilter)
        return;
    m_turnFilter = filter;
    // Should the filter be refused, the clip plays on sideways.
    if (mpv_set_property_string(m_mpv, "vf", filter.constData()) < 0)
        qCWarning(lcPlayer) << "mpv refused the filter that turns the picture:" << filter;
}

void MpvController::onVideoReconfig()
{
    int64_t width = 0;
    int64_t height = 0;
    if (mpv_get_property(m_mpv, "dwidth", MPV_FORMAT_INT64, &width) < 0
        || mpv_get_property(m_mpv, "dheight", MPV_FORMAT_INT64, &height) < 0 || width <= 0 || height <= 0)
        return;
    const QSize size{int(width), int(height)};
    if (m_playable && size == m_videoSize)
        return;
    m_playable = true;
    m_videoSize = size;
    emit videoSizeChanged(size);
}

void MpvController::onEofReached(bool reached)
{
    if (!reached) {
        m_atEnd = false;
        return;
    }
    if (!m_loaded || m_startedId != m_entryId || m_atEnd)
        return;
    if (!m_playable) {
        fail("ended without a decoded frame");
        return;
    }
    m_atEnd = true;
    m_wantPlaying = false;
    command({"seek", "0", "absolute"});
    setPaused(true);
    emit endOfClip();
}

void MpvController::fail(const char *why)
{
    qCDebug(lcPlayer) << "clip not playable:" << why;
    m_failed = true;
    m_loaded = m_playable = m_atEnd = false;
    m_videoSize = QSize();
    command({"stop"});
    emit clipFailed();
}

// Calls into mpv are synchronous so that they take effect in the order made:
// a queued stop must never land after the next clip's load.
void MpvController::setPaused(bool paused)
{
    int flag = paused ? 1 : 0;
    mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvController::command(std::initializer_list<const char *> args)
{
    std::vector<const char *> argv(args);
    argv.push_back(nullptr);
    mpv_command(m_mpv, argv.data());
}
