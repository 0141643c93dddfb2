#include "config/childdialogs.h"

// Placeholder until the single-video chooser is part of the program: nothing
// opens, and "VideoFile" stays as it is. This file goes when the chooser's
// own file defines showChooseOrSearch().
void showChooseOrSearch(QWidget *)
{
}
