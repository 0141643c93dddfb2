/*
 * Keeps the file list in step with its folder and pattern: setPath and setPattern store the new
 * value and call refresh, which reads the folder, drops unlisted names, sorts the rest and refills
 * the list with its signals blocked. Every selection change reaches onSelectionChanged, which
 * raises click only when a file newly becomes the selected one.
 */
#include "platform/filelistbox.h"

#include "platform/core/runtimeerror.h"

#include <QDir>
#include <QSignalBlocker>

namespace {

// Both the constructor and setPath store the folder through here, so m_path is absolute, with no
// "." or ".." parts.
QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent), m_path(cleanFolder(QDir::currentPath()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileListBox::onSelectionChanged);
    refresh();
}

void FileListBox::setPath(const QString &folder)
{
    m_path = cleanFolder(folder);
    refresh();
}

void FileListBox::setPattern(const QString &patternList)
{
    // The check comes before m_pattern changes, so a throw leaves the pattern and the shown names
    // as they were.
    if (!FilePattern::isValid(patternList))
        throw rt::RuntimeError(rt::ErrInvalidPropertyValue);
    m_pattern = FilePattern(patternList);
    refresh();
}

QString FileListBox::list(int k) const
{
    const QListWidgetItem *entry = item(k);
    return entry ? entry->text() : QString();
}

QString FileListBox::fileName() const
{
    return list(listIndex());
}

int FileListBox::listIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void FileListBox::setListIndex(int k)
{
    if (k < 0 || k >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(k, QItemSelectionModel::ClearAndSelect);
}

void FileListBox::refresh()
{
    QDir dir(m_path);
    // Hidden files, and special files (devices, pipes, sockets, broken
    // links), are not listed.
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    QStringList names;
    for (const QString &name : dir.entryList()) {
        // A name with a line break could not be kept on one line of a list
        // or of the playlist file.
        if (name.contains(u'\n') || name.contains(u'\r'))
            continue;
        if (m_pattern.matches(name))
            names.append(name);
    }
    sortByName(names);

    // Blocked signals keep clear and addItems from reaching onSelectionChanged, so m_lastSelected
    // is reset here by hand; the refilled list has nothing selected, and selecting any row later,
    // even the old index, raises click.
    const QSignalBlocker blocker(this);
    clear();
    addItems(names);
    m_lastSelected = -1;
}

void FileListBox::onSelectionChanged()
{
    const int selected = listIndex();
    // Example: with row 2 selected, selecting row 2 again raises nothing; clearing the selection
    // stores -1 without a click, and selecting row 2 after that raises click.
    const bool becameSelected = selected >= 0 && selected != m_lastSelected;
    m_lastSelected = selected;
    if (becameSelected)
        emit click();
}
