/*
 * Lists one folder with POSIX calls on the raw name bytes: the folder is opened once, each entry's
 * kind comes from its directory record or from fstatat relative to that descriptor, and names are
 * decoded back into text; fileSystemOf supplies the device number readFolderEntries can use to
 * stay on one file system.
 */
#include "platform/core/folderentries.h"

#include "platform/core/filenamebytes.h"
#include "platform/core/filepattern.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { Other, Folder, File };

Kind kindOf(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    return Kind::Other;
}

} // namespace

std::optional<std::uint64_t> fileSystemOf(const QString &folder)
{
    struct stat st {};
    // stat follows links, so a link to a folder reports the target's file system.
    if (::stat(encodeFileName(folder).constData(), &st) != 0)
        return std::nullopt;
    return std::uint64_t(st.st_dev);
}

std::optional<FolderEntries> readFolderEntries(const QString &folder, std::optional<std::uint64_t> device)
{
    const int fd = ::open(encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A folder whose names can be read but not reached holds nothing usable.
    DIR *dir = ::faccessat(fd, ".", X_OK, AT_EACCESS) == 0 ? ::fdopendir(fd) : nullptr;
    // fdopendir takes the descriptor over and closedir later closes it; when either step fails the
    // descriptor is closed here.
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }

    FolderEntries entries;
    bool failed = false;
    for (;;) {
        // errno is cleared first because readdir returns null both at the end and on an error.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            failed = errno != 0;
            break;
        }
        const char *name = entry->d_name;
        // This also drops "." and "..".
        if (name[0] == '.')
            continue;

        // The entry's own kind where the file system tells it, so that most
        // names cost no extra call.
        Kind kind = Kind::Other;
        bool needsStat = true;
        switch (entry->d_type) {
        case DT_REG:
            kind = Kind::File;
            needsStat = false;
            break;
        case DT_DIR:
            kind = Kind::Folder;
            // A DT_DIR folder needs a stat only to compare its device; links and unknown kinds
            // always need one, and other kinds (pipes, sockets, devices) are dropped untouched.
            needsStat = device.has_value();
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            needsStat = false;
            break;
        }
        if (needsStat) {
            struct stat st {};
            // An entry that vanished or cannot be examined is skipped, not counted as a failure.
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(st.st_mode)) {
                // A link counts as a file when it leads to one; a link to a
                // folder is not walked.
                if (::fstatat(fd, name, &st, 0) != 0 || kindOf(st) != Kind::File)
                    continue;
                kind = Kind::File;
            } else {
                kind = kindOf(st);
                if (kind == Kind::Folder && device && std::uint64_t(st.st_dev) != *device)
                    continue;
            }
        }
        if (kind == Kind::Folder)
            entries.subfolders.append(decodeFileName(QByteArray(name)));
        else if (kind == Kind::File)
            entries.files.append(decodeFileName(QByteArray(name)));
    }
    ::closedir(dir);
    // A read error midway drops the whole list rather than returning part of it.
    if (failed)
        return std::nullopt;
    sortByName(entries.subfolders);
    return entries;
}

QString pathInFolder(const QString &folder, const QString &name)
{
    // "/" with "a" gives "/a"; "/home" with "a" gives "/home/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}
