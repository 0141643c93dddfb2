/*
 * Wraps two ALSA facilities for the mixer thread. AlsaMixer opens the simple mixer of the default
 * device and looks up one element per Line once in open(), then reads or writes channel values on
 * demand. PeakCapture keeps a nonblocking 8-bit mono capture open and drains it in each takePeak()
 * call to one peak. Reads see outside changes only after refresh(), which each write calls itself.
 * Both classes send ALSA's own error printing to a handler that discards it.
 */
#include "sound/alsamixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace sound {

namespace {

constexpr const char *DefaultDevice = "default";

// Matches the library's error-handler signature and ignores every argument, so nothing is printed.
void dropDiagnostic(const char *, int, const char *, int, const char *, ...)
{
}

} // namespace

void silenceAlsaDiagnostics()
{
    // The handler is installed only once, however many mixers or captures open.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&dropDiagnostic); });
}

const char *elementName(Line line)
{
    switch (line) {
    case Line::Speakers: return "Master";
    case Line::Microphone: return "Mic";
    case Line::LineIn: return "Line";
    case Line::CompactDisc: return "CD";
    case Line::Synthesizer: return "Synth";
    case Line::WaveOut: return "PCM";
    }
    // Reached only for a value outside the enumeration; an empty name finds no element, so that
    // line reads as lacking all controls.
    return "";
}

AlsaMixer::~AlsaMixer()
{
    close();
}

bool AlsaMixer::open()
{
    // Closing first lets open() be called again: the previous handle is released and every element
    // and control is reset before the new lookups.
    close();
    silenceAlsaDiagnostics();
    snd_mixer_t *mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return false;
    if (snd_mixer_attach(mixer, DefaultDevice) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0
        || snd_mixer_load(mixer) < 0) {
        // A mixer that opened but failed to attach, register or load is closed here, so a false
        // result leaves no handle behind.
        snd_mixer_close(mixer);
        return false;
    }
    m_mixer = mixer;
    if (snd_mixer_get_hctl(mixer, DefaultDevice, &m_hctl) < 0)
        m_hctl = nullptr;
    // A control of type EXT comes from an external plugin rather than a card; that is what marks
    // the device as a sound server's.
    m_soundServer = m_hctl && snd_ctl_type(snd_hctl_ctl(m_hctl)) == SND_CTL_TYPE_EXT;

    snd_mixer_selem_id_t *id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    for (int i = 0; i < LineCount; ++i) {
        const Line line = static_cast<Line>(i);
        snd_mixer_selem_id_set_name(id, elementName(line));
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_elem_t *elem = snd_mixer_find_selem(mixer, id);
        m_elements[i] = elem;
        LineControls &c = m_controls[i];
        c = {};
        if (!elem)
            continue;
        if (snd_mixer_selem_has_playback_volume(elem)
            && snd_mixer_selem_get_playback_volume_range(elem, &c.min, &c.max) >= 0) {
            c.hasVolume = true;
        } else {
            // A volume whose range cannot be read counts as absent, and its bounds stay 0..0.
            c.min = c.max = 0;
        }
        c.hasSwitch = snd_mixer_selem_has_playback_switch(elem);
    }
    return true;
}

void AlsaMixer::close()
{
    if (m_mixer)
        snd_mixer_close(m_mixer);
    m_mixer = nullptr;
    m_hctl = nullptr;
    m_soundServer = false;
    m_elements.fill(nullptr);
    m_controls.fill({});
}

bool AlsaMixer::refresh()
{
    if (!m_mixer)
        return false;
    // A sound server tells its clients about outside changes a little later
    // than it makes them; asking one control for its state makes the server
    // answer now, and the change events it queues are handled just below.
    if (m_hctl) {
        // Any control will do, since the info query only makes a round trip to the device; a
        // device with no controls skips it.
        if (snd_hctl_elem_t *first = snd_hctl_first_elem(m_hctl)) {
            snd_ctl_elem_info_t *info = nullptr;
            snd_ctl_elem_info_alloca(&info);
            if (snd_hctl_elem_info(first, info) < 0)
                return false;
        }
    }
    return snd_mixer_handle_events(m_mixer) >= 0;
}

std::optional<long> AlsaMixer::level(Line line) const
{
    snd_mixer_elem_t *elem = m_elements[index(line)];
    if (!elem || !m_controls[index(line)].hasVolume)
        return std::nullopt;
    std::optional<long> loudest;
    // Channels the element lacks are skipped; an element with none leaves loudest empty, so the
    // result is empty too.
    for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
        const auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
        if (!snd_mixer_selem_has_playback_channel(elem, channel))
            continue;
        long value = 0;
        if (snd_mixer_selem_get_playback_volume(elem, channel, &value) < 0)
            return std::nullopt;
        loudest = std::max(loudest.value_or(std::numeric_limits<long>::min()), value);
    }
    return loudest;
}

std::optional<bool> AlsaMixer::muted(Line line) const
{
    snd_mixer_elem_t *elem = m_elements[index(line)];
    if (!elem || !m_controls[index(line)].hasSwitch)
        return std::nullopt;
    bool anyChannel = false;
    for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
        const auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
        if (!snd_mixer_selem_has_playback_channel(elem, channel))
            continue;
        int on = 0;
        if (snd_mixer_selem_get_playback_switch(elem, channel, &on) < 0)
            return std::nullopt;
        // One channel switched on is enough to call the line unmuted; true needs every present
        // channel off.
        if (on)
            return false;
        anyChannel = true;
    }
    if (!anyChannel)
        return std::nullopt;
    return true;
}

bool AlsaMixer::setLevel(Line line, long value)
{
    snd_mixer_elem_t *elem = m_elements[index(line)];
    const LineControls &c = m_controls[index(line)];
    if (!elem || !c.hasVolume || !refresh())
        return false;
    // Held within the range found at open: with 0..87, a request of 100 writes 87.
    return snd_mixer_selem_set_playback_volume_all(elem, std::clamp(value, c.min, c.max)) >= 0;
}

bool AlsaMixer::setMuted(Line line, bool muted)
{
    snd_mixer_elem_t *elem = m_elements[index(line)];
    if (!elem || !m_controls[index(line)].hasSwitch || !refresh())
        return false;
    // ALSA's playback switch is on when unmuted, so muting writes 0.
    return snd_mixer_selem_set_playback_switch_all(elem, muted ? 0 : 1) >= 0;
}

std::int32_t peakOfSamples(const std::uint8_t *samples, long count)
{
    int deviation = 0;
    // Silence is 128, so the deviation is the distance from it: 0 gives 128, 255 gives 127, 200
    // gives 72.
    for (long i = 0; i < count; ++i)
        deviation = std::max(deviation, std::abs(int(samples[i]) - 128));
    // Scaling by 256 turns 72 into 18432; the largest deviation, 128, gives 32768, one above
    // PeakMax, hence the clamp. A count of 0 gives 0.
    return std::min<std::int32_t>(deviation * 256, PeakCapture::PeakMax);
}

PeakCapture::~PeakCapture()
{
    stop();
}

bool PeakCapture::start(const char *device)
{
    if (m_pcm)
        return true;
    silenceAlsaDiagnostics();
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_hw_params_t *hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned int rate = 8000;
    // Room for two seconds, as two 8192-byte buffers hold; the period is
    // short so that the peak follows the sound closely.
    snd_pcm_uframes_t buffer = 16384;
    snd_pcm_uframes_t period = 512;
    // Each step runs only when the previous one succeeded; the _near setters may adjust rate,
    // buffer and period to what the device accepts, and snd_pcm_start begins capturing at once so
    // frames pile up between reads.
    const bool ok = snd_pcm_hw_params_any(pcm, hw) >= 0
        && snd_pcm_hw_params_set_rate_resample(pcm, hw, 1) >= 0
        && snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0
        && snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_U8) >= 0
        && snd_pcm_hw_params_set_channels(pcm, hw, 1) >= 0
        && snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) >= 0
        && snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) >= 0
        && snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) >= 0
        && snd_pcm_hw_params(pcm, hw) >= 0
        && snd_pcm_start(pcm) >= 0;
    if (!ok) {
        snd_pcm_close(pcm);
        return false;
    }
    m_pcm = pcm;
    return true;
}

void PeakCapture::stop()
{
    if (!m_pcm)
        return;
    // Drop discards frames still buffered instead of waiting for them.
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
    m_pcm = nullptr;
}

std::optional<std::int32_t> PeakCapture::takePeak()
{
    if (!m_pcm)
        return 0;
    std::uint8_t buffer[8192];
    std::optional<std::int32_t> peak;
    bool recovered = false;
    for (;;) {
        // Passing the byte size as the frame count works because one U8 mono frame is one byte;
        // reads repeat until nothing is left, so the peak covers everything since the last call.
        const snd_pcm_sframes_t got = snd_pcm_readi(m_pcm, buffer, sizeof buffer);
        if (got > 0) {
            peak = std::max(peak.value_or(0), peakOfSamples(buffer, got));
            continue;
        }
        // Empty when this call read no frames, else the largest peak seen across its reads.
        if (got == 0 || got == -EAGAIN)
            return peak;
        // Nobody read for a while and the buffer ran over: start afresh, once.
        if (recovered || snd_pcm_recover(m_pcm, int(got), 1) < 0 || snd_pcm_start(m_pcm) < 0) {
            stop();
            return 0;
        }
        recovered = true;
    }
}

} // namespace sound
