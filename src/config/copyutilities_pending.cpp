#include "config/copyutilities.h"

// Placeholders until the copy utilities are part of the program: nothing
// opens. This file goes when the utilities' own files define these.
void showCopyUtility()
{
}

void showDragCopyUtility()
{
}
