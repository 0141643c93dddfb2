#pragma once

#include <QString>

// Folders and file tests the forms and the stores share.

// The program's installed data folder, without a trailing separator: the
// folder "../share/quorlix" beside the executable's own folder. It holds the
// default video and the pictures. (The program's "Windows directory".)
QString GetWindows();

// True when `path` names an existing file (hidden and read-only ones
// included); folders, the empty text and any error give False.
bool FileExists(const QString &path);

// The user's own data folder for the program ($XDG_DATA_HOME/quorlix),
// created when missing. The playlist file lives here.
QString userDataFolder();
