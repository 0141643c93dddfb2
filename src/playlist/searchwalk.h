#pragma once

#include "platform/core/filepattern.h"
#include "platform/core/folderentries.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The folder list a search walks with: the open folder and its subfolders in
// name order, as the window's folder list shows them, but only real folders
// on one file system, so that a walk from "/" neither leaves the disk nor
// goes round a loop of links. Each folder is read once: reopening the open
// folder or one above it, as the walk does on its way back, uses what was
// read then.
class WalkFolderList
{
public:
    // Subfolders on another file system than `device` are not listed.
    explicit WalkFolderList(std::optional<std::uint64_t> device);

    QString path() const;
    // Opens a folder; false when it cannot be read, and the list stays
    // where it was.
    bool setPath(const QString &folder);

    int subfolderCount() const;
    // Subfolder k of the open folder, 0-based; "" outside the list.
    QString subfolderPath(int k) const;
    // The names of the open folder's files, in no particular order.
    QStringList fileNames() const;

private:
    struct Level
    {
        QString path;
        FolderEntries entries;
    };
    const Level *open() const;

    std::optional<std::uint64_t> m_device;
    // The open folder last, the folders above it that were open before it
    // ahead of it.
    std::vector<Level> m_levels;
};

// How a walk ended.
enum class WalkEnd {
    Finished, // the whole tree was walked
    Stopped,  // the search flag was found false
    ListFull, // the found list took no more entries
};

// The whole-drive search: a depth-first walk that, in each folder, visits the
// subfolders from the last by name to the first, and lists the folder's own
// matching files after everything below it. Between folders it lets the
// user interface run, where the window's controls may stop it.
class SearchWalk
{
public:
    struct Hooks
    {
        // Runs pending input; called once per folder entered.
        std::function<void()> letUserInterfaceRun;
        // Takes full paths found in one folder, in order; returns how many
        // it took (fewer when its list is full).
        std::function<int(const QStringList &paths)> addFound;
    };

    explicit SearchWalk(Hooks hooks);

    // The pattern list files are matched with; may change during a walk and
    // applies from the next folder listed.
    void setPattern(const FilePattern &pattern) { m_pattern = pattern; }

    // The search flag: true while a walk may go on.
    bool searching() const { return m_searching; }
    // Sets the search flag false; a running walk ends at its next folder.
    void stop() { m_searching = false; }

    // Walks from `startFolder`, moving `folders` through the tree; a start
    // folder that cannot be read counts as one unreadable folder.
    WalkEnd run(WalkFolderList &folders, const QString &startFolder);

    // Of the last walk: folders that could not be read and were passed
    // over, and matching files left out because their path holds a line
    // break (no list line or playlist line can carry one).
    int unreadableFolders() const { return m_unreadable; }
    int leftOutNames() const { return m_leftOut; }

private:
    WalkEnd walk(WalkFolderList &folders, const QString &folder, const QString &returnFolder);
    WalkEnd listFiles(const WalkFolderList &folders);

    Hooks m_hooks;
    FilePattern m_pattern;
    bool m_searching = false;
    int m_unreadable = 0;
    int m_leftOut = 0;
};
