#pragma once

#include "screens/saverhost.h"

// Loads and shows the playback screen start-up chose; false when this build
// has no such screen.
bool openPlaybackScreen(videoscr::Screen screen);

// The program is told to end from outside: every playback screen runs its
// unload sequence, without asking for the password.
void unloadPlaybackScreensFromOutside();
