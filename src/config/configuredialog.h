#pragma once

// Opens the settings dialog modeless. The launcher calls it after unloading
// itself; the dialog's Cancel brings the launcher back (showLauncher()).
void showConfigureDialog();
