#include "config/copyutilities.h"

#include "copy/copyforms.h"

// The launcher's hidden entries open the utilities through these.
void showCopyUtility()
{
    copyforms::openCopyFile();
}

void showDragCopyUtility()
{
    copyforms::openDrag();
}
