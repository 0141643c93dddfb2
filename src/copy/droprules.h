#pragma once

#include <QString>

#include <optional>

// The rules of the drag-and-drop copy utility that need no window.
namespace copylogic {

// True when the last three characters of `name` are "mpg", in lower case.
bool endsInMpg(const QString &name);

struct CopyDrop
{
    QString source;
    QString destination;
};

struct FolderDrop
{
    // False when the name selected in the destination's file list is the
    // dragged list's selected name (a drop from that list itself, or of a
    // file of the same name): the drop does nothing at all.
    bool passesNameTest = false;
    // What to copy: only a source name that ends in "mpg". The destination
    // always gets a separator after its folder, even after the root.
    std::optional<CopyDrop> copy;
};

// What a drop on the destination folder does.
FolderDrop dropOnFolder(const QString &selectedInDestinationList, const QString &draggedName,
                        const QString &sourceFolder, const QString &sourceName, const QString &destinationFolder);

// The file a drop on the trash sends away: only a drag from the
// destination's file list, and only a name ending in "mpg".
std::optional<QString> trashForDrop(bool fromDestinationList, const QString &folder, const QString &name);

// Creates one folder. 0 on success, otherwise the run-time error number:
// 75 (path/file access error) when something of that name exists.
int createFolder(const QString &path);

} // namespace copylogic
