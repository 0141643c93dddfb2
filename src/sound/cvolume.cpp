/*
 * Puts an AlsaMixer and two PeakCaptures behind a worker thread so that a mixer that stops
 * answering cannot block the caller. Each public call posts a Request to Shared's queue, waits on
 * its ticket for at most answerWait through await(), and then answers from the Snapshot in Shared,
 * which the worker updates after each task. Tickets rise by one per post, and the worker records
 * the last one it finished, so any ticket at or below finished is done, including requests merged
 * away. The constructor queues the opening before the thread starts, and the destructor queues a
 * closing request marked last.
 */
#include "sound/cvolume.h"

#include "sound/alsamixer.h"

#include <QMetaObject>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

using sound::Line;

namespace {

// The output of a sound server, as a capture: its monitor source.
constexpr const char *MonitorDevice = "pulse:DEVICE=@DEFAULT_MONITOR@";
constexpr const char *InputDevice = "default";

// What a read or write is about, for merging requests that wait.
constexpr int levelItem(Line line)
{
    // Levels take items 0..5, mutes 6..11 and the two meters 12 and 13, so no two values share a
    // number.
    return sound::index(line);
}

constexpr int muteItem(Line line)
{
    return sound::LineCount + sound::index(line);
}

constexpr int InputMeterItem = 2 * sound::LineCount;
constexpr int OutputMeterItem = InputMeterItem + 1;

// Clamps into the int32 range where long is wider: 5000000000 becomes 2147483647, while values
// already in range pass unchanged.
std::int32_t toInt32(long value)
{
    return std::int32_t(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// What the instance last learnt from the mixer.
struct cVolume::Snapshot
{
    // Bounds and control flags as found at opening; minOf, maxOf and the setters' clamping read
    // them.
    std::array<sound::LineControls, sound::LineCount> controls{};
    std::array<std::int32_t, sound::LineCount> level{};
    std::array<bool, sound::LineCount> muted{};
    // Set at opening: input whenever the mixer opened, output only when it also reaches a sound
    // server.
    bool inputMeter = false;
    bool outputMeter = false;
    // The last peaks read, kept so that a read finding nothing new repeats the previous value.
    std::int32_t meterInput = 0;
    std::int32_t meterOutput = 0;
};

// Shared by the instance and its mixer thread; the thread keeps it alive when
// the instance ends while the mixer still hangs.
struct cVolume::Shared
{
    using Task = std::function<void(Shared &)>;

    // An answer the caller stopped waiting for, to be handed over later.
    struct LateAnswer
    {
        // The caller sets late and then under the mutex when its wait ends first, and the task
        // sets value; run() hands value to then only when late is set.
        bool late = false;
        bool value = false;
        std::function<void(bool)> then;
    };

    // Reads and writes of one value (a line's level or mute, a meter) may be
    // merged while they wait; anything else keeps its place.
    enum class Kind { Other, Read, Write };

    struct Request
    {
        std::uint64_t ticket = 0;
        Task task;
        Kind kind = Kind::Other;
        // One of the item numbers above; it stays -1 for Other requests, which are never merged.
        int item = -1;
        std::shared_ptr<LateAnswer> answer;
        bool opening = false;
        bool last = false;
    };

    std::mutex mutex;
    std::condition_variable workToDo;
    std::condition_variable workDone;
    std::deque<Request> queue;
    // posted counts tickets issued and finished holds the last ticket done, so finished >= posted
    // means nothing is waiting or running.
    std::uint64_t posted = 0;
    std::uint64_t finished = 0;
    std::uint64_t openTicket = 0;
    std::chrono::milliseconds answerWait = AnswerWait;
    // Set when a wait runs out and cleared when any request finishes; while it is set, await()
    // returns at once unless its own ticket is already done.
    bool stalled = false;
    bool answered = false;
    Snapshot known;
    QObject *owner = nullptr; // late answers go to its thread; null once it ended
    // whenAnswered callbacks made before the opening finished; the destructor clears them so none
    // runs after the owner is gone.
    std::vector<std::function<void()>> onAnswered;

    // Used on the mixer thread only.
    sound::AlsaMixer mixer;
    sound::PeakCapture input;
    sound::PeakCapture output;

    std::uint64_t post(Request request)
    {
        std::lock_guard lock(mutex);
        // Tickets are issued under the mutex, so their order matches the queue order.
        request.ticket = ++posted;
        // A read or write still waiting that this one makes pointless goes:
        // whoever asked has had its answer already (the last value known).
        // The newer request's ticket covers the older one's.
        if (request.kind != Kind::Other) {
            // Scans back from the newest waiting request and stops at the first Other one, so a
            // merge never crosses an unmergeable request. With a level Write then a level Read of
            // one line waiting, a new Read removes only the Read, and a new Write removes both.
            for (auto it = queue.end(); it != queue.begin();) {
                --it;
                if (it->kind == Kind::Other)
                    break;
                // An older Write must still reach the mixer, so a newer Read replaces only older
                // Reads, while a Write replaces both kinds.
                if (it->item == request.item && (it->kind == Kind::Read || request.kind == Kind::Write))
                    it = queue.erase(it);
            }
        }
        queue.push_back(std::move(request));
        workToDo.notify_one();
        return posted;
    }

    std::uint64_t post(Kind kind, int item, Task task)
    {
        Request request;
        request.kind = kind;
        request.item = item;
        request.task = std::move(task);
        return post(std::move(request));
    }

    // Waits for a request within the answer limit; no wait at all while the
    // mixer has left an earlier request unanswered past that limit.
    bool await(std::uint64_t ticket)
    {
        std::unique_lock lock(mutex);
        // A ticket that is finished, or covered by a later one, needs no wait even while stalled.
        if (finished >= ticket)
            return true;
        if (stalled)
            return false;
        // A timeout marks the mixer stalled, so the following calls skip waiting until some
        // request finishes.
        if (workDone.wait_for(lock, answerWait, [&] { return finished >= ticket; }))
            return true;
        stalled = true;
        return false;
    }

    template<class F>
    auto withKnown(F &&f)
    {
        std::lock_guard lock(mutex);
        return f(known);
    }

    void run()
    {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                // The mutex is released before the task runs, so callers can post and read the
                // snapshot meanwhile.
                workToDo.wait(lock, [&] { return !queue.empty(); });
                request = std::move(queue.front());
                queue.pop_front();
            }
            try {
                request.task(*this);
            } catch (...) {
                // A request that failed leaves the values as they were.
            }
            std::lock_guard lock(mutex);
            // Set even when the task threw, so no one waits on a request that already ran.
            finished = request.ticket;
            stalled = false;
            if (request.opening) {
                answered = true;
                for (auto &then : onAnswered)
                    deliver(std::move(then));
                onAnswered.clear();
            }
            if (request.answer && request.answer->late && request.answer->then) {
                auto answer = request.answer;
                // Runs later on the owner's thread; answer is held by a shared pointer, so it
                // outlives the request.
                deliver([answer] { answer->then(answer->value); });
            }
            workDone.notify_all();
            if (request.last)
                return;
        }
    }

    // With the mutex held.
    void deliver(std::function<void()> call)
    {
        // QueuedConnection posts the call to the owner's event loop; once the destructor has
        // nulled owner, the call is dropped.
        if (owner)
            QMetaObject::invokeMethod(owner, std::move(call), Qt::QueuedConnection);
    }

    // The tasks, run on the mixer thread.
    void openMixer()
    {
        // A failed open still stores a snapshot: close() inside open() has cleared every element
        // and control, so bounds, levels and mutes all read 0 or false.
        const bool opened = mixer.open();
        Snapshot found;
        for (int i = 0; i < sound::LineCount; ++i) {
            const Line line = static_cast<Line>(i);
            found.controls[i] = mixer.controls(line);
            found.level[i] = toInt32(mixer.level(line).value_or(0));
            found.muted[i] = mixer.muted(line).value_or(false);
        }
        found.inputMeter = opened;
        found.outputMeter = opened && mixer.reachesSoundServer();
        withKnown([&](Snapshot &k) { k = found; });
    }

    std::int32_t readLevel(Line line)
    {
        // A refused refresh reads 0 instead of the cached value.
        return mixer.refresh() ? toInt32(mixer.level(line).value_or(0)) : 0;
    }

    bool readMuted(Line line)
    {
        return mixer.refresh() && mixer.muted(line).value_or(false);
    }

    std::int32_t readMeter(sound::PeakCapture &capture, const char *device, int attempts, std::int32_t last)
    {
        // Tries up to attempts times and stops at the first success; a capture already running is
        // not restarted.
        for (int i = 0; i < attempts && !capture.running(); ++i)
            capture.start(device);
        // Keeps the previous peak when nothing new was captured, and reads 0 when the capture
        // could not be started.
        return capture.running() ? capture.takePeak().value_or(last) : 0;
    }

    void closeAll()
    {
        input.stop();
        output.stop();
        mixer.close();
    }
};

cVolume::cVolume(std::chrono::milliseconds answerWait)
    : m_shared(std::make_shared<Shared>())
{
    // owner is set before the thread starts, since run() reads it when delivering.
    m_shared->owner = this;
    m_shared->answerWait = answerWait;
    Shared::Request opening;
    opening.task = [](Shared &s) { s.openMixer(); };
    opening.opening = true;
    // The opening is queued before the thread exists, so it runs first and holds ticket 1.
    m_shared->openTicket = m_shared->post(std::move(opening));
    // The thread holds its own reference to Shared, which keeps the queue and mixer alive if the
    // instance ends first.
    m_thread = std::thread([shared = m_shared] { shared->run(); });
}

cVolume::~cVolume()
{
    {
        std::lock_guard lock(m_shared->mutex);
        // Cleared before the last request is posted, so no callback queued from here on reaches
        // the destroyed object.
        m_shared->owner = nullptr;
        m_shared->onAnswered.clear();
    }
    Shared::Request closing;
    closing.task = [](Shared &s) { s.closeAll(); };
    closing.last = true;
    const std::uint64_t ticket = m_shared->post(std::move(closing));
    // A mixer that hangs keeps its thread; it closes the mixer and ends by
    // itself once the sound server answers again.
    if (m_shared->await(ticket))
        m_thread.join();
    else
        m_thread.detach();
}

std::int32_t cVolume::minOf(Line line) const
{
    // If the opening has not finished within the wait, the snapshot still holds its zero defaults.
    m_shared->await(m_shared->openTicket);
    return m_shared->withKnown([&](const Snapshot &k) { return toInt32(k.controls[sound::index(line)].min); });
}

std::int32_t cVolume::maxOf(Line line) const
{
    m_shared->await(m_shared->openTicket);
    return m_shared->withKnown([&](const Snapshot &k) { return toInt32(k.controls[sound::index(line)].max); });
}

std::int32_t cVolume::levelOf(Line line) const
{
    const int i = sound::index(line);
    // Whether the read finishes in time or not, the value returned is whatever the snapshot holds
    // once the wait ends.
    m_shared->await(m_shared->post(Shared::Kind::Read, levelItem(line), [line, i](Shared &s) {
        const std::int32_t value = s.readLevel(line);
        s.withKnown([&](Snapshot &k) { k.level[i] = value; });
    }));
    return m_shared->withKnown([i](const Snapshot &k) { return k.level[i]; });
}

bool cVolume::muteOf(Line line) const
{
    const int i = sound::index(line);
    m_shared->await(m_shared->post(Shared::Kind::Read, muteItem(line), [line, i](Shared &s) {
        const bool value = s.readMuted(line);
        s.withKnown([&](Snapshot &k) { k.muted[i] = value; });
    }));
    return m_shared->withKnown([i](const Snapshot &k) { return k.muted[i]; });
}

void cVolume::setLevelOf(Line line, std::int32_t value)
{
    const int i = sound::index(line);
    // Until the mixer answers again, the value written is the one to show.
    m_shared->withKnown([&](Snapshot &k) {
        const sound::LineControls &c = k.controls[i];
        // The clamp mirrors AlsaMixer::setLevel, so 100 on a 0..87 control shows 87; lines without
        // a volume keep the level they showed.
        if (c.hasVolume)
            k.level[i] = toInt32(std::clamp<long>(value, c.min, c.max));
    });
    m_shared->await(m_shared->post(Shared::Kind::Write, levelItem(line), [line, i, value](Shared &s) {
        // After a successful write the element's own value replaces the shown one; a failed write
        // leaves the value set above.
        if (s.mixer.setLevel(line, value)) {
            const std::int32_t now = toInt32(s.mixer.level(line).value_or(0));
            s.withKnown([&](Snapshot &k) { k.level[i] = now; });
        }
    }));
}

void cVolume::setMuteOf(Line line, bool mute)
{
    const int i = sound::index(line);
    m_shared->withKnown([&](Snapshot &k) {
        if (k.controls[i].hasSwitch)
            k.muted[i] = mute;
    });
    m_shared->await(m_shared->post(Shared::Kind::Write, muteItem(line), [line, i, mute](Shared &s) {
        if (s.mixer.setMuted(line, mute)) {
            const bool now = s.mixer.muted(line).value_or(false);
            s.withKnown([&](Snapshot &k) { k.muted[i] = now; });
        }
    }));
}

// Each named accessor forwards its Line to the shared helper.
std::int32_t cVolume::VolumeMin() const { return minOf(Line::Speakers); }
std::int32_t cVolume::MicMin() const { return minOf(Line::Microphone); }
std::int32_t cVolume::LineMin() const { return minOf(Line::LineIn); }
std::int32_t cVolume::CDMin() const { return minOf(Line::CompactDisc); }
std::int32_t cVolume::WaveMin() const { return minOf(Line::WaveOut); }
std::int32_t cVolume::SynMin() const { return minOf(Line::Synthesizer); }
std::int32_t cVolume::VolumeMax() const { return maxOf(Line::Speakers); }
std::int32_t cVolume::MicMax() const { return maxOf(Line::Microphone); }
std::int32_t cVolume::LineMax() const { return maxOf(Line::LineIn); }
std::int32_t cVolume::CDMax() const { return maxOf(Line::CompactDisc); }
std::int32_t cVolume::SynMax() const { return maxOf(Line::Synthesizer); }
std::int32_t cVolume::WaveMax() const { return maxOf(Line::WaveOut); }

std::int32_t cVolume::VolumeLevel() const { return levelOf(Line::Speakers); }
std::int32_t cVolume::MicLevel() const { return levelOf(Line::Microphone); }
std::int32_t cVolume::LineLevel() const { return levelOf(Line::LineIn); }
std::int32_t cVolume::SynLevel() const { return levelOf(Line::Synthesizer); }
std::int32_t cVolume::WaveLevel() const { return levelOf(Line::WaveOut); }
std::int32_t cVolume::CDLevel() const { return levelOf(Line::CompactDisc); }
void cVolume::setMicLevel(std::int32_t value) { setLevelOf(Line::Microphone, value); }
void cVolume::setLineLevel(std::int32_t value) { setLevelOf(Line::LineIn, value); }
void cVolume::setCDLevel(std::int32_t value) { setLevelOf(Line::CompactDisc, value); }
void cVolume::setSynLevel(std::int32_t value) { setLevelOf(Line::Synthesizer, value); }
void cVolume::setWaveLevel(std::int32_t value) { setLevelOf(Line::WaveOut, value); }
void cVolume::setVolumeLevel(std::int32_t value) { setLevelOf(Line::Speakers, value); }

bool cVolume::VolumeMute() const { return muteOf(Line::Speakers); }
bool cVolume::MuteMicrophone() const { return muteOf(Line::Microphone); }
bool cVolume::LineMute() const { return muteOf(Line::LineIn); }
bool cVolume::CompactDiscMute() const { return muteOf(Line::CompactDisc); }
bool cVolume::SynthesizerMute() const { return muteOf(Line::Synthesizer); }
bool cVolume::WaveMute() const { return muteOf(Line::WaveOut); }
void cVolume::setVolumeMute(bool mute) { setMuteOf(Line::Speakers, mute); }
void cVolume::setMuteMicrophone(bool mute) { setMuteOf(Line::Microphone, mute); }
void cVolume::setLineMute(bool mute) { setMuteOf(Line::LineIn, mute); }
void cVolume::setCompactDiscMute(bool mute) { setMuteOf(Line::CompactDisc, mute); }
void cVolume::setSynthesizerMute(bool mute) { setMuteOf(Line::Synthesizer, mute); }
void cVolume::setWaveMute(bool mute) { setMuteOf(Line::WaveOut, mute); }

std::int32_t cVolume::MaxVolumeMeterInput() const
{
    m_shared->await(m_shared->openTicket);
    // The scale depends only on the opening, so this call waits for that and nothing else.
    return m_shared->withKnown([](const Snapshot &k) { return k.inputMeter ? sound::PeakCapture::PeakMax : 0; });
}

std::int32_t cVolume::MinVolumeMeterInput() const
{
    return 0;
}

std::int32_t cVolume::MaxVolumeMeterOutput() const
{
    m_shared->await(m_shared->openTicket);
    return m_shared->withKnown([](const Snapshot &k) { return k.outputMeter ? sound::PeakCapture::PeakMax : 0; });
}

std::int32_t cVolume::MinVolumeMeterOutput() const
{
    return 0;
}

std::int32_t cVolume::CurrentVolumeMeterOutput() const
{
    m_shared->await(m_shared->post(Shared::Kind::Read, OutputMeterItem, [](Shared &s) {
        const auto [available, last] = s.withKnown([](const Snapshot &k) { return std::pair(k.outputMeter, k.meterOutput); });
        // Only one start attempt per read; a failed start is tried again at the next read.
        const std::int32_t value = available ? s.readMeter(s.output, MonitorDevice, 1, last) : 0;
        s.withKnown([&](Snapshot &k) { k.meterOutput = value; });
    }));
    return m_shared->withKnown([](const Snapshot &k) { return k.meterOutput; });
}

std::int32_t cVolume::CurrentVolumeMeterInput() const
{
    m_shared->await(m_shared->post(Shared::Kind::Read, InputMeterItem, [](Shared &s) {
        const auto [available, last] = s.withKnown([](const Snapshot &k) { return std::pair(k.inputMeter, k.meterInput); });
        // A capture that fails to start is tried once more, as a device
        // that was just released may refuse the first time.
        const std::int32_t value = available ? s.readMeter(s.input, InputDevice, 2, last) : 0;
        s.withKnown([&](Snapshot &k) { k.meterInput = value; });
    }));
    return m_shared->withKnown([](const Snapshot &k) { return k.meterInput; });
}

bool cVolume::hasAnswered() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->answered;
}

void cVolume::whenAnswered(std::function<void()> then)
{
    {
        std::lock_guard lock(m_shared->mutex);
        // The check and the push happen under the lock that run() holds while setting answered, so
        // a callback is either queued before the opening finishes or run right here.
        if (!m_shared->answered) {
            m_shared->onAnswered.push_back(std::move(then));
            return;
        }
    }
    // Runs outside the lock, so then can call members that take the mutex.
    then();
}

void cVolume::readVolumeMute(std::function<void(bool)> then)
{
    auto answer = std::make_shared<Shared::LateAnswer>();
    // Its place in the order matters, so it is never merged.
    Shared::Request reading;
    reading.task = [answer](Shared &s) {
        const bool value = s.readMuted(Line::Speakers);
        s.withKnown([&](Snapshot &k) {
            k.muted[sound::index(Line::Speakers)] = value;
            answer->value = value;
        });
    };
    reading.answer = answer;
    const std::uint64_t ticket = m_shared->post(std::move(reading));
    m_shared->await(ticket);
    bool value = false;
    {
        std::lock_guard lock(m_shared->mutex);
        // Checked under the mutex that run() holds while setting finished and testing late, so
        // exactly one side calls then: here with the value, or run() later through the event loop.
        if (m_shared->finished < ticket) {
            answer->late = true;
            answer->then = std::move(then);
            return;
        }
        value = answer->value;
    }
    then(value);
}

bool cVolume::finishPending(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_shared->mutex);
    // Ignores stalled and may wait the full limit; merged requests count as done because finished
    // is compared with the newest ticket.
    return m_shared->workDone.wait_for(lock, limit, [&] { return m_shared->finished >= m_shared->posted; });
}
