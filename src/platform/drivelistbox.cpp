/*
 * A QComboBox of mounted file systems, each holding its mount point as item data. mountedVolumes
 * keeps only the first volume for each root and puts "/" first, then the rest in lessByName order.
 * setVolumes rebuilds the list with signals blocked so that relisting raises no change; choosing a
 * drive otherwise raises change through currentIndexChanged. setDrive chooses the listed drive
 * with the longest mount point that holds the path.
 */
#include "platform/drivelistbox.h"

#include "platform/core/filepattern.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>

namespace {

QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool holds(const QString &root, const QString &path)
{
    // The root holds every absolute path.
    if (root == u"/")
        return path.startsWith(u'/');
    // The slash keeps "/mnt/a" from holding "/mnt/ab".
    return path == root || path.startsWith(root + u'/');
}

} // namespace

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit change(); });
    refresh();
    setDrive(QDir::currentPath());
}

QList<DriveListBox::Volume> DriveListBox::mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid())
            continue;
        const QString root = cleanFolder(storage.rootPath());
        // Several mounts can share one root; only the first listed is kept.
        if (std::any_of(volumes.cbegin(), volumes.cend(), [&](const Volume &v) { return v.rootPath == root; }))
            continue;
        QString name = storage.name();
        if (name.isEmpty())
            name = QFileInfo(QString::fromLocal8Bit(storage.device())).fileName();
        volumes.append({root, name});
    }
    std::sort(volumes.begin(), volumes.end(), [](const Volume &a, const Volume &b) {
        if ((a.rootPath == u"/") != (b.rootPath == u"/"))
            return a.rootPath == u"/";
        return lessByName(a.rootPath, b.rootPath);
    });
    return volumes;
}

void DriveListBox::refresh()
{
    setVolumes(mountedVolumes());
}

void DriveListBox::setVolumes(const QList<Volume> &volumes)
{
    // Read before the rebuild clears the items.
    const QString chosen = drive();
    {
        const QSignalBlocker blocker(this);
        m_volumes = volumes;
        clear();
        for (const Volume &volume : volumes)
            addItem(displayText(volume), volume.rootPath);
        setCurrentIndex(-1);
    }
    int index = findData(chosen);
    // When the chosen drive is gone, the first entry is chosen; an empty list keeps index -1, so
    // drive() gives "".
    if (index < 0 && !volumes.isEmpty())
        index = 0;
    // Choosing the same drive again after a new listing is no change.
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

QString DriveListBox::driveOf(const QString &path) const
{
    const QString clean = cleanFolder(path);
    QString best;
    for (const Volume &volume : m_volumes) {
        // The longest root wins: with "/" and "/home" listed, "/home/ann" gives "/home".
        if (holds(volume.rootPath, clean) && volume.rootPath.size() > best.size())
            best = volume.rootPath;
    }
    return best;
}

void DriveListBox::setDrive(const QString &path)
{
    const int index = findData(driveOf(path));
    // A path on no listed drive leaves the choice unchanged and raises nothing.
    if (index >= 0)
        setCurrentIndex(index);
}

QString DriveListBox::displayText(const Volume &volume)
{
    if (volume.name.isEmpty())
        return volume.rootPath;
    // For root "/media/usb" and name "STICK", this gives "/media/usb  [STICK]".
    return volume.rootPath + QStringLiteral("  [") + volume.name + u']';
}

void DriveListBox::showPopup()
{
    // A disc or stick may have come or gone since the list was made.
    refresh();
    QComboBox::showPopup();
}
