#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// One folder's entries read straight from the file system, names kept as
// their bytes (decodeFileName), so that names Qt's own listing passes over
// are seen too. Hidden names (a leading ".") are left out, as the folder and
// file lists leave them out.
struct FolderEntries
{
    // Real folders only: a link to a folder is not one, so a walk over these
    // cannot go round a loop of links. In name order.
    QStringList subfolders;
    // Ordinary files and links to them, in the order the folder holds them.
    QStringList files;
};

// The file system a folder is on; nothing when it cannot be reached.
std::optional<std::uint64_t> fileSystemOf(const QString &folder);

// Reads `folder`; nothing when it cannot be opened or read. With `device`,
// subfolders on another file system (mount points) are left out.
std::optional<FolderEntries> readFolderEntries(const QString &folder, std::optional<std::uint64_t> device = {});

// `name` inside `folder`, with one "/" between them ("/" + name at the root).
QString pathInFolder(const QString &folder, const QString &name);
