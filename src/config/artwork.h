#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

// The program's own pictures, drawn here: the maker's logo, the window and
// shortcut icon, and the hand pointer over links.
namespace art {

// The logo at `size` pixels: a film frame with a play sign, and the maker's name.
QPixmap logo(QSize size);

// The icon at `size` x `size` pixels, and as a window icon in several sizes.
QImage iconImage(int size);
QIcon windowIcon();

// A pointing hand, its finger tip the hot spot.
QCursor handCursor();

} // namespace art
