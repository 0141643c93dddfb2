#include "config/configuredialog.h"

// Placeholder until the settings dialog is part of the program: nothing
// opens, so the launcher's Configure ends the configuration. This file goes
// when the dialog's own file defines showConfigureDialog().
void showConfigureDialog()
{
}
