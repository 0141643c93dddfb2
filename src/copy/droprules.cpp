/*
 * Holds the drag utility's window-free rules. They test names for the "mpg" ending, decide what a
 * drop on the destination folder or on the trash does, and create folders, turning the errno of a
 * failed mkdir into a run-time error number.
 */
#include "copy/droprules.h"

#include "copy/blockcopy.h"
#include "platform/core/filenamebytes.h"
#include "platform/core/runtimeerror.h"

#include <cerrno>

#include <sys/stat.h>

namespace copylogic {

bool endsInMpg(const QString &name)
{
    // Case-sensitive, so "CLIP.MPG" fails; right(3) of a shorter name is the whole name, so "pg"
    // fails and "mpg" alone passes.
    return name.right(3) == u"mpg";
}

FolderDrop dropOnFolder(const QString &selectedInDestinationList, const QString &draggedName,
                        const QString &sourceFolder, const QString &sourceName, const QString &destinationFolder)
{
    FolderDrop drop;
    // Equal selections return the default drop: name test failed and nothing to copy.
    if (selectedInDestinationList == draggedName)
        return drop;
    drop.passesNameTest = true;
    if (endsInMpg(sourceName))
        drop.copy = CopyDrop{joinPath(sourceFolder, sourceName), destinationFolder + u'/' + sourceName};
    return drop;
}

std::optional<QString> trashForDrop(bool fromDestinationList, const QString &folder, const QString &name)
{
    if (!fromDestinationList || !endsInMpg(name))
        return std::nullopt;
    return joinPath(folder, name);
}

int createFolder(const QString &path)
{
    // Mode 0777 is further limited by the process umask.
    if (::mkdir(encodeFileName(path).constData(), 0777) == 0)
        return 0;
    // Each errno maps to one run-time error number; any errno not listed becomes a device I/O
    // error.
    switch (errno) {
    case EEXIST: return rt::ErrPathFileAccess;
    case EACCES:
    case EPERM:
    case EROFS: return rt::ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR: return rt::ErrPathNotFound;
    case ENOSPC:
    case EDQUOT: return ErrDiskFull;
    case ENAMETOOLONG:
    case EINVAL: return ErrBadFileName;
    default: return ErrDeviceIO;
    }
}

} // namespace copylogic
