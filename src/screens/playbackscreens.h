#pragma once

#include "screens/saverhost.h"

// Loads and shows the playback screen start-up chose; false when this build
// has no such screen.
bool openPlaybackScreen(videoscr::Screen screen);
