#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace sound {
enum class Line;
}

// The system's mixer: the volume and mute of six lines of ALSA's default
// device ("Master" for the speakers, "Mic", "Line", "CD", "Synth", "PCM" for
// wave output) and two peak meters.
//
// Every instance opens the mixer for itself and keeps it on a thread of its
// own, because a sound server that stops answering blocks the calls into it.
// A member waits for the mixer's answer at most AnswerWait (a sound server
// answers a read in about a millisecond, a write or the opening in a few);
// when the wait runs out it gives the last value it knew (a value written
// since counts; 0 or False before the first answer), and later calls do not
// wait at all until the mixer answers again. Requests are carried out in the
// order they were made, so a write made while the mixer hangs still lands,
// in its place, once it answers; reads and writes of one value that are still
// waiting are merged. One thread (the user-interface thread) uses an instance.
//
// No member raises an error. Without a mixer, or for a line or control the
// mixer lacks, reads give 0 (mute: False) and writes do nothing.
class cVolume : public QObject
{
public:
    static constexpr std::chrono::milliseconds AnswerWait{10};

    // `answerWait` other than AnswerWait is for callers that would rather
    // wait longer for a fresh answer than take the last value known.
    explicit cVolume(std::chrono::milliseconds answerWait = AnswerWait);
    // Releases the mixer and stops any capture.
    ~cVolume() override;

    // Bounds of each line's volume control, as found when the mixer opened.
    std::int32_t VolumeMin() const;
    std::int32_t MicMin() const;
    std::int32_t LineMin() const;
    std::int32_t CDMin() const;
    std::int32_t WaveMin() const;
    std::int32_t SynMin() const;
    std::int32_t VolumeMax() const;
    std::int32_t MicMax() const;
    std::int32_t LineMax() const;
    std::int32_t CDMax() const;
    std::int32_t SynMax() const;
    std::int32_t WaveMax() const;

    // Current levels, read from the mixer at each call.
    std::int32_t VolumeLevel() const;
    std::int32_t MicLevel() const;
    std::int32_t LineLevel() const;
    std::int32_t SynLevel() const;
    std::int32_t WaveLevel() const;
    std::int32_t CDLevel() const;
    void setMicLevel(std::int32_t value);
    void setLineLevel(std::int32_t value);
    void setCDLevel(std::int32_t value);
    void setSynLevel(std::int32_t value);
    void setWaveLevel(std::int32_t value);
    void setVolumeLevel(std::int32_t value);

    // True exactly when the line is muted (its switch is off); setting True
    // switches it off, False on.
    bool VolumeMute() const;
    bool MuteMicrophone() const;
    bool LineMute() const;
    bool CompactDiscMute() const;
    bool SynthesizerMute() const;
    bool WaveMute() const;
    void setVolumeMute(bool mute);
    void setMuteMicrophone(bool mute);
    void setLineMute(bool mute);
    void setCompactDiscMute(bool mute);
    void setSynthesizerMute(bool mute);
    void setWaveMute(bool mute);

    // The meters' scale: 0..32767 when the meter exists, 0..0 when not.
    std::int32_t MaxVolumeMeterInput() const;
    std::int32_t MinVolumeMeterInput() const;
    std::int32_t MaxVolumeMeterOutput() const;
    std::int32_t MinVolumeMeterOutput() const;
    // Peak of what is being played (a sound server's monitor of its output).
    std::int32_t CurrentVolumeMeterOutput() const;
    // Peak of what the default input records; the first read starts an
    // 8000 Hz, 8-bit, mono capture that runs until the instance ends.
    std::int32_t CurrentVolumeMeterInput() const;

    // For callers that must not take a stale answer. True once the mixer has
    // answered its opening (found or not found).
    bool hasAnswered() const;
    // Calls `then` on this object's thread once the mixer has answered its
    // opening: at once when it already has, else from the event loop.
    void whenAnswered(std::function<void()> then);
    // Reads the master mute in its place among the requests and hands it to
    // `then` on this object's thread: at once when the mixer answers within
    // AnswerWait, else from the event loop when it answers.
    void readVolumeMute(std::function<void(bool)> then);
    // Waits up to `limit` for every request made so far to be carried out,
    // even while the mixer hangs; true when they all were.
    bool finishPending(std::chrono::milliseconds limit) const;

private:
    struct Shared;
    struct Snapshot;

    std::int32_t minOf(sound::Line line) const;
    std::int32_t maxOf(sound::Line line) const;
    std::int32_t levelOf(sound::Line line) const;
    bool muteOf(sound::Line line) const;
    void setLevelOf(sound::Line line, std::int32_t value);
    void setMuteOf(sound::Line line, bool mute);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
