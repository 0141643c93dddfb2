#pragma once

// Opens the settings dialog, modeless; the launcher has unloaded itself.
void showConfigureDialog();
