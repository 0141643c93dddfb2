/*
 * Runs the mouse sensitivity dialog modally over the owner and destroys it when it returns.
 */
#include "config/childdialogs.h"

#include "config/frmmousesensitivity.h"

void showMouseSensitivityDialog(QWidget *owner)
{
    frmMouseSensitivity dialog(owner);
    dialog.exec();
}
