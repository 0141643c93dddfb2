#pragma once

#include <QString>

// A "/S" run with the password on is the user's screen lock. Before
// anything else of the program starts, the process splits in two: the
// process that was started becomes the guard (a small program without the
// video libraries that keeps the screen locked whatever happens to the
// rest), and a child goes on as the playing screens, linked to it.
namespace videoscr {

// Whether the arguments and the settings make this run a screen lock:
// "/S" on the screen itself (no host's window) with the password on.
bool runsAsLock(const QString &arguments);

// Where the guard program is: beside this program.
QString guardProgram();

// Splits the process. In the child, the playing process, returns its end
// of the line to the guard. The parent becomes the guard and never comes
// back. -1, with nothing split, when the guard cannot be started: the
// screen saver then runs as it would without a guard, and says so.
int startGuard(const QString &guardPath);

} // namespace videoscr
