/*
 * Gives the program's installed data folder beside the executable, tests whether a path names an
 * existing non-folder file, and gives the per-user data folder, creating it on demand.
 */
#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString GetWindows()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorlix");
    QString clean = QDir::cleanPath(dir);
    // cleanPath leaves no trailing slash except on the root, and the size check keeps a lone "/"
    // as it is.
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return clean;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString userDataFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorlix");
    // The path is returned whether or not mkpath succeeded.
    QDir().mkpath(dir);
    return dir;
}
