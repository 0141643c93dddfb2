/*
 * Keeps the folder list as a stack of folders already read, with the walk as a recursion over it.
 * setPath reuses a level already on the stack; otherwise it reads the folder, pops the levels it
 * is not below and pushes it, so each level lies below the one ahead of it. walk reopens its own
 * folder before each subfolder because the window may have moved the list meanwhile. listFiles
 * hands the sorted matches of one folder to the addFound hook.
 */
#include "playlist/searchwalk.h"

#include <utility>

namespace {

// `folder` lies below `above`.
bool isBelow(const QString &folder, const QString &above)
{
    // Every absolute path other than "/" itself lies below the root.
    if (above == u"/")
        return folder.size() > 1 && folder.startsWith(u'/');
    // The separator check keeps "/a/bc" from counting as below "/a".
    return folder.size() > above.size() && folder.startsWith(above) && folder.at(above.size()) == u'/';
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

WalkFolderList::WalkFolderList(std::optional<std::uint64_t> device) : m_device(device)
{
}

const WalkFolderList::Level *WalkFolderList::open() const
{
    return m_levels.empty() ? nullptr : &m_levels.back();
}

QString WalkFolderList::path() const
{
    return m_levels.empty() ? QString() : m_levels.back().path;
}

bool WalkFolderList::setPath(const QString &folder)
{
    for (auto level = m_levels.rbegin(); level != m_levels.rend(); ++level) {
        if (level->path == folder) {
            // Already on the stack, so the levels after it are dropped and its earlier read is
            // reused.
            m_levels.erase(level.base(), m_levels.end());
            return true;
        }
    }
    std::optional<FolderEntries> entries = readFolderEntries(folder, m_device);
    if (!entries)
        return false;
    // Unwinds to the nearest level the new folder lies below, so a sibling replaces its sibling.
    while (!m_levels.empty() && !isBelow(folder, m_levels.back().path))
        m_levels.pop_back();
    m_levels.push_back(Level{folder, std::move(*entries)});
    return true;
}

int WalkFolderList::subfolderCount() const
{
    return open() ? int(open()->entries.subfolders.size()) : 0;
}

QString WalkFolderList::subfolderPath(int k) const
{
    if (k < 0 || k >= subfolderCount())
        return {};
    return pathInFolder(open()->path, open()->entries.subfolders.at(k));
}

QStringList WalkFolderList::fileNames() const
{
    return open() ? open()->entries.files : QStringList();
}

SearchWalk::SearchWalk(Hooks hooks) : m_hooks(std::move(hooks))
{
}

WalkEnd SearchWalk::run(WalkFolderList &folders, const QString &startFolder)
{
    m_unreadable = 0;
    m_leftOut = 0;
    if (!folders.setPath(startFolder)) {
        ++m_unreadable;
        return WalkEnd::Finished;
    }
    return walk(folders, startFolder, QString());
}

WalkEnd SearchWalk::walk(WalkFolderList &folders, const QString &folder, const QString &returnFolder)
{
    m_searching = true;
    m_hooks.letUserInterfaceRun();
    if (!m_searching)
        return WalkEnd::Stopped;

    // The folder open now, which is this one unless the user opened another
    // in the window meanwhile; the walk goes on from there.
    int k = folders.subfolderCount();
    // Subfolders go from the last to the first: with k = 3 the indices are 2, 1, then 0.
    while (k > 0 && m_searching) {
        const QString before = folders.path();
        folders.setPath(folder);
        // Skips this index when the open folder now has fewer subfolders than k, as after a failed
        // or fresh reopen.
        if (k <= folders.subfolderCount()) {
            const QString subfolder = folders.subfolderPath(k - 1);
            if (!folders.setPath(subfolder)) {
                ++m_unreadable;
            } else {
                // The child reopens `before`, the folder open when this step began, once it has
                // finished.
                const WalkEnd end = walk(folders, subfolder, before);
                if (end != WalkEnd::Finished)
                    return end;
            }
        }
        --k;
    }

    const WalkEnd end = listFiles(folders);
    if (end != WalkEnd::Finished)
        return end;
    // The start folder has no return folder, so the list stays where the walk ended.
    if (!returnFolder.isEmpty())
        folders.setPath(returnFolder);
    return WalkEnd::Finished;
}

WalkEnd SearchWalk::listFiles(const WalkFolderList &folders)
{
    QStringList names;
    for (const QString &name : folders.fileNames()) {
        if (m_pattern.matches(name))
            names.append(name);
    }
    if (names.isEmpty())
        return WalkEnd::Finished;
    sortByName(names);

    const QString folder = folders.path();
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : std::as_const(names)) {
        QString path = pathInFolder(folder, name);
        if (holdsLineBreak(path))
            ++m_leftOut;
        else
            paths.append(std::move(path));
    }
    if (paths.isEmpty())
        return WalkEnd::Finished;
    // Fewer paths taken than offered means the found list is full, which ends the walk.
    return m_hooks.addFound(paths) < paths.size() ? WalkEnd::ListFull : WalkEnd::Finished;
}
