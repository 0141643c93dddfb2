/*
 * Opens the chooser modally and returns once it is closed.
 */
#include "config/childdialogs.h"

#include "playlist/frmchooseorsearch.h"

void showChooseOrSearch(QWidget *owner)
{
    frmChooseOrSearch chooser(owner);
    chooser.exec();
}
