#pragma once

// Loads the launcher afresh and shows it; the settings dialog's Cancel
// comes back here.
void showLauncher();
