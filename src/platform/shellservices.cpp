#include "shellservices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

QString GetWindows()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorlix");
    QString clean = QDir::cleanPath(dir);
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

std::int32_t HyperJump(const QString &url)
{
    const QUrl target = QUrl::fromUserInput(url);
    if (!target.isValid())
        return 2;
    return QDesktopServices::openUrl(target) ? 42 : 31;
}

QString userDataFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorlix");
    QDir().mkpath(dir);
    return dir;
}
