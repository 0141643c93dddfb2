#pragma once

#include <QString>

// Rules of the configuration launcher that need no window.
namespace launcher {

// `text` without its first character, followed by that character: the text
// rotated one place to the left. The result is also stored in `text`. A text
// of length n comes back as it was after n rotations; the empty text stays
// empty.
QString RotateText(QString &text);

} // namespace launcher
