#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;

// A folder list: the open folder with its parents above it and its
// subfolders below it (by name; hidden folders are not listed, links to
// folders are, and the open path keeps the link's name). A double-click or Enter on an entry opens it; `change` is raised
// on every change of the open folder. A click only highlights an entry.
// When the open folder is removed, the list falls back to its nearest
// existing parent.
class DirListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);

    // The open folder, without a trailing "/" (except the root "/").
    QString path() const { return m_path; }
    // Opens a folder; one that does not exist raises run-time error 76
    // (path not found) and leaves the list as it was. A folder that cannot
    // be read opens with no subfolders.
    void setPath(const QString &folder);

    // Opens the root of a drive (a mounted file system). A drive that cannot
    // be opened (no longer mounted, not ready, unreadable) raises run-time
    // error 68 (device unavailable).
    void openDrive(const QString &driveRoot);

    // The subfolders of the open folder, in list order.
    int subfolderCount() const { return m_subfolders.size(); }
    QString subfolderPath(int k) const;

    // The highlighted entry's folder: the open folder unless the user has
    // highlighted another entry without opening it.
    QString highlightedPath() const;
    void openHighlighted();

    // Lists the open folder again.
    void refresh();

signals:
    void change();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFolder(const QString &folder);
    void watch(const QString &folder);
    void onWatchedFolderChanged();

    QString m_path;
    QStringList m_subfolders;
    QFileSystemWatcher *m_watcher = nullptr;
};
