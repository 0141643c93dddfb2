#pragma once

class cVolume;

// The screen saver's mute preference, carried out by every playback screen:
// at load it saves whether the system was muted and applies the preference
// ("ScreensaverSoundMutePreference"); at unload it puts the system's earlier
// state back. Each routine ignores every error.

// Stores "SystemSoundMutePreference": "1" when the master is muted now, else "0".
void SaveSystemMutePreference();
// Mutes the master when the preference reads as the number 1, else unmutes it.
void ApplyScreensaverMutePreference();
// Mutes or unmutes the master as "SystemSoundMutePreference" says (a value
// that is no Boolean unmutes).
void RestoreSystemMutePreference();

// The one mixer instance the routines share, made on first use and kept until
// the program ends; at the end it waits a little for writes still on their way.
cVolume &SharedVolume();
