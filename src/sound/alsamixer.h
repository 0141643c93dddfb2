#pragma once

#include <array>
#include <cstdint>
#include <optional>

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;
typedef struct _snd_hctl snd_hctl_t;
typedef struct _snd_pcm snd_pcm_t;

namespace sound {

// The six mixer lines the program knows, in the order the class looks them up.
enum class Line { Speakers, Microphone, LineIn, CompactDisc, Synthesizer, WaveOut };
inline constexpr int LineCount = 6;

inline constexpr int index(Line line)
{
    return static_cast<int>(line);
}

// The ALSA simple element that stands for each line ("Master", "Mic", ...).
const char *elementName(Line line);

// What the mixer offers for one line, found when it opens.
struct LineControls
{
    bool hasVolume = false;
    bool hasSwitch = false;
    long min = 0;
    long max = 0;
};

// The simple mixer of ALSA's default device. Every call may block for as long
// as the device (or the sound server behind it) takes to answer, so only the
// mixer's own thread uses it.
class AlsaMixer
{
public:
    AlsaMixer() = default;
    ~AlsaMixer();
    AlsaMixer(const AlsaMixer &) = delete;
    AlsaMixer &operator=(const AlsaMixer &) = delete;

    bool open();
    void close();

    const LineControls &controls(Line line) const { return m_controls[index(line)]; }
    // True when the default device is a sound server's (PulseAudio, PipeWire)
    // rather than a card: only then is there a monitor of the output to meter.
    bool reachesSoundServer() const { return m_soundServer; }

    // Asks the device for its current state, so that a change made by another
    // program is seen by the next read. False when the device refuses.
    bool refresh();

    // The current values as last refreshed; empty when the line lacks the
    // control or the device refuses. A level is the loudest channel's; a
    // line is muted when every channel's switch is off.
    std::optional<long> level(Line line) const;
    std::optional<bool> muted(Line line) const;

    // Writes to every channel; a level is held within the control's range.
    // The element skips a write of the value it believes it holds, so what
    // another program changed is taken in first.
    bool setLevel(Line line, long value);
    bool setMuted(Line line, bool muted);

private:
    snd_mixer_t *m_mixer = nullptr;
    snd_hctl_t *m_hctl = nullptr;
    bool m_soundServer = false;
    std::array<snd_mixer_elem_t *, LineCount> m_elements{};
    std::array<LineControls, LineCount> m_controls{};
};

// A running capture of 8000 Hz, 8-bit, mono sound whose only use is its peak
// level. Like the mixer, it belongs to the mixer's thread.
class PeakCapture
{
public:
    PeakCapture() = default;
    ~PeakCapture();
    PeakCapture(const PeakCapture &) = delete;
    PeakCapture &operator=(const PeakCapture &) = delete;

    bool start(const char *device);
    void stop();
    bool running() const { return m_pcm != nullptr; }

    // Takes everything captured since the last call and gives its peak on the
    // scale 0..PeakMax; empty when nothing new has arrived. A capture the
    // device stops serving reads 0.
    std::optional<std::int32_t> takePeak();

    static constexpr std::int32_t PeakMax = 32767;

private:
    snd_pcm_t *m_pcm = nullptr;
};

// The peak of unsigned 8-bit samples (silence is 128) on the scale 0..PeakMax.
std::int32_t peakOfSamples(const std::uint8_t *samples, long count);

// Stops the library printing its own diagnostics: a missing device is an
// ordinary case here, not something to report on the terminal.
void silenceAlsaDiagnostics();

} // namespace sound
