#pragma once

// Loads the configuration launcher afresh and shows it: what "/C" opens, and
// where the settings dialog's Cancel, the about window's Close and the copy
// utilities return. Does nothing more when it is already shown.
void showLauncher();
