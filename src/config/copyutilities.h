#pragma once

// The two video copy utilities, opened modeless from the launcher's hidden
// menu entries after the launcher has unloaded itself. Each brings the
// launcher back (showLauncher()) when it is left.
void showCopyUtility();     // frmCopyFile, the step-by-step utility
void showDragCopyUtility(); // frmDrag, the drag-and-drop utility
