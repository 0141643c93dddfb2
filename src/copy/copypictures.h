#pragma once

#include <QPixmap>

// The drag-and-drop utility's pictures, drawn at 32 x 32 pixels.
namespace copypictures {

// The pointer that carries a file from the CD-ROM: a disc.
QPixmap cdromPointer();
// The trash can that files are dropped on.
QPixmap trashCan();

} // namespace copypictures
