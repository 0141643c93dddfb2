#include "copy/trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace copylogic {

TrashOutcome moveToTrash(const QString &path)
{
    TrashOutcome outcome;
    // The home Trash lies in the user's data folder, which a new account
    // may not have yet; the Trash itself is made as it is needed.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    outcome.moved = QFile::moveToTrash(path, &inTrash);
    if (outcome.moved)
        outcome.pathInTrash = inTrash;
    return outcome;
}

} // namespace copylogic
