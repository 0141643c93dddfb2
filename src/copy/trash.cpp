#include "copy/trash.h"

#include <QFile>

namespace copylogic {

TrashOutcome moveToTrash(const QString &path)
{
    TrashOutcome outcome;
    QString inTrash;
    outcome.moved = QFile::moveToTrash(path, &inTrash);
    if (outcome.moved)
        outcome.pathInTrash = inTrash;
    return outcome;
}

} // namespace copylogic
