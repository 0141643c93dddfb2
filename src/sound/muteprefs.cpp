#include "sound/muteprefs.h"

#include "platform/core/runtimeerror.h"
#include "settings/settingskeys.h"
#include "sound/cvolume.h"

#include <chrono>

namespace {

// How long the program's end waits for the mixer to carry out what the last
// routine asked (putting the system's mute back), should it be slow to answer.
constexpr std::chrono::milliseconds EndOfProgramWait{1000};

struct SharedVolumeHolder
{
    cVolume volume;
    ~SharedVolumeHolder() { volume.finishPending(EndOfProgramWait); }
};

} // namespace

cVolume &SharedVolume()
{
    static SharedVolumeHolder holder;
    return holder.volume;
}

void SaveSystemMutePreference()
{
    // The state is read in its place before the preference is applied, even
    // when the mixer answers only after that; the setting is written as soon
    // as the answer is there.
    rt::ignoreErrors([] {
        SharedVolume().readVolumeMute([](bool muted) {
            rt::ignoreErrors([muted] { settings::writeInt(settings::SystemSoundMutePreference, muted ? 1 : 0); });
        });
    });
}

void ApplyScreensaverMutePreference()
{
    // A preference that does not read as a number leaves 0: unmuted.
    std::int16_t preference = 0;
    rt::ignoreErrors([&] {
        preference = settings::readInt16(settings::ScreensaverSoundMutePreference, settings::Reader::Playback);
    });
    rt::ignoreErrors([&] { SharedVolume().setVolumeMute(preference == 1); });
}

void RestoreSystemMutePreference()
{
    bool wasMuted = false;
    rt::ignoreErrors([&] {
        wasMuted = settings::readBoolean(settings::SystemSoundMutePreference, settings::Reader::Playback);
    });
    rt::ignoreErrors([&] { SharedVolume().setVolumeMute(wasMuted); });
}
