#pragma once

#include <QString>

// Sending a file to the desktop's Trash (the freedesktop Trash), from where
// the user can put it back.
namespace copylogic {

struct TrashOutcome
{
    bool moved = false;
    QString pathInTrash; // where the file now lies, when moved
};

TrashOutcome moveToTrash(const QString &path);

} // namespace copylogic
