/*
 * Runs the sound mixer dialog modally over the owner and destroys it when it returns.
 */
#include "config/childdialogs.h"

#include "sound/frmmixer.h"

void showSoundDialog(QWidget *owner)
{
    frmMixer mixer(owner);
    mixer.exec();
}
