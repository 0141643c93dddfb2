/*
 * A QListWidget of folders in which each item stores its full path under PathRole and its tree
 * depth under DepthRole, used for opening and for indented painting. showFolder rebuilds the whole
 * list, the open folder's ancestors from "/" down and then its sorted subfolders, and points the
 * watcher at the open folder alone. A change on disk, a failed open or a reopen of the same folder
 * goes through refresh, which re-lists the folder or falls back to the nearest existing parent.
 * setPath emits change only when the open folder differs.
 */
#include "platform/dirlistbox.h"

#include "platform/core/filepattern.h"
#include "platform/core/runtimeerror.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPixels = 10;

QString cleanFolder(const QString &folder)
{
    // A relative folder is resolved against the process's current folder; cleanPath removes "."
    // and ".." and a trailing slash but does not resolve links, so a link keeps its own name.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

// "/home/ann" gives "/home"; "/home" gives "/" because its only slash is at index 0.
QString parentOf(const QString &folder)
{
    if (folder == u"/")
        return folder;
    const qsizetype slash = folder.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : folder.left(slash);
}

// Draws each entry indented by its depth in the tree.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented = option;
        // An entry at depth 2 has its left edge moved 20 pixels right.
        indented.rect.adjust(index.data(DepthRole).toInt() * IndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The width grows by the same indent so that the text is not cut off.
        size.rwidth() += index.data(DepthRole).toInt() * IndentPixels;
        return size;
    }
};

} // namespace

DirListBox::DirListBox(QWidget *parent) : QListWidget(parent), m_watcher(new QFileSystemWatcher(this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new IndentDelegate(this));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DirListBox::onWatchedFolderChanged);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        try {
            // The folder may have gone since it was listed, in which case setPath throws.
            setPath(item->data(PathRole).toString());
        } catch (const rt::RuntimeError &) {
            // Gone since it was listed: show what is there now.
            refresh();
        }
    });
    showFolder(cleanFolder(QDir::currentPath()));
}

void DirListBox::setPath(const QString &folder)
{
    const QString clean = cleanFolder(folder);
    // The empty text is tested before cleaning, because cleanFolder("") would give the current
    // folder.
    if (folder.isEmpty() || !isFolder(clean))
        throw rt::RuntimeError(rt::ErrPathNotFound);
    // Reopening the open folder only lists it again and emits no change.
    if (clean == m_path) {
        refresh();
        return;
    }
    showFolder(clean);
    emit change();
}

void DirListBox::openDrive(const QString &driveRoot)
{
    const QString root = cleanFolder(driveRoot);
    const QStorageInfo storage(root);
    // Only a mount point counts: a path that lies inside the root file system has storage root
    // "/", not itself, and gives error 68.
    const bool mounted = storage.isValid() && cleanFolder(storage.rootPath()) == root;
    const QFileInfo info(root);
    if (driveRoot.isEmpty() || !mounted || !storage.isReady() || !info.isDir() || !info.isReadable()
        || !info.isExecutable())
        throw rt::RuntimeError(rt::ErrDeviceUnavailable);
    setPath(root);
}

QString DirListBox::subfolderPath(int k) const
{
    if (k < 0 || k >= m_subfolders.size())
        return {};
    const QString &name = m_subfolders.at(k);
    // The root case avoids a double slash, giving "/home" instead of "//home".
    return m_path == u"/" ? m_path + name : m_path + u'/' + name;
}

QString DirListBox::highlightedPath() const
{
    const QListWidgetItem *item = currentItem();
    // With no current item, the open folder is taken.
    return item ? item->data(PathRole).toString() : m_path;
}

void DirListBox::openHighlighted()
{
    setPath(highlightedPath());
}

void DirListBox::refresh()
{
    if (isFolder(m_path)) {
        // The highlight is remembered first because showFolder clears the list and highlights the
        // open folder.
        const QString highlighted = highlightedPath();
        showFolder(m_path);
        for (int row = 0; row < count(); ++row) {
            if (item(row)->data(PathRole).toString() == highlighted) {
                setCurrentRow(row);
                break;
            }
        }
        return;
    }
    QString parent = m_path;
    // Walks up at least once and stops at the first existing folder or at "/": with "/a/b/c" and
    // "/a/b" both removed, "/a" opens.
    do
        parent = parentOf(parent);
    while (!isFolder(parent) && parent != u"/");
    // The open folder has changed, so change is raised.
    showFolder(parent);
    emit change();
}

void DirListBox::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the highlighted entry; if that fails the list is shown again, and other keys get
    // the default handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        try {
            openHighlighted();
        } catch (const rt::RuntimeError &) {
            refresh();
        }
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirListBox::showFolder(const QString &folder)
{
    m_path = folder;

    // Links to folders are listed: a ~/Videos on another disk must open.
    QDir dir(folder);
    // Without QDir::Hidden, hidden folders are left out; links to folders are kept because
    // NoSymLinks is not set.
    dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    m_subfolders.clear();
    for (const QString &name : dir.entryList()) {
        // Names holding a line break are skipped.
        if (!name.contains(u'\n') && !name.contains(u'\r'))
            m_subfolders.append(name);
    }
    sortByName(m_subfolders);

    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto addEntry = [&](const QString &text, const QString &path, int depth, const QIcon &icon) {
        auto *item = new QListWidgetItem(icon, text, this);
        item->setData(PathRole, path);
        item->setData(DepthRole, depth);
    };

    // The open folder and its parents, root first.
    addEntry(QStringLiteral("/"), QStringLiteral("/"), 0, openIcon);
    int depth = 0;
    if (folder != u"/") {
        // For "/home/ann": "home" at depth 1 with path "/home", then "ann" at depth 2 with path
        // "/home/ann"; start becomes 10, past the size 9, and the loop ends.
        qsizetype start = 1;
        while (start <= folder.size()) {
            qsizetype slash = folder.indexOf(u'/', start);
            if (slash < 0)
                slash = folder.size();
            ++depth;
            addEntry(folder.mid(start, slash - start), folder.left(slash), depth, openIcon);
            start = slash + 1;
        }
    }
    // The last ancestor row is the open folder itself, and it is highlighted after the subfolders
    // are added.
    const int openRow = count() - 1;
    for (int k = 0; k < m_subfolders.size(); ++k)
        addEntry(m_subfolders.at(k), subfolderPath(k), depth + 1, closedIcon);

    setCurrentRow(openRow);
    watch(folder);
}

void DirListBox::watch(const QString &folder)
{
    const QStringList watched = m_watcher->directories();
    // At most one folder is watched; the same folder is not added again.
    if (watched == QStringList{folder})
        return;
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_watcher->addPath(folder);
}

void DirListBox::onWatchedFolderChanged()
{
    refresh();
}
