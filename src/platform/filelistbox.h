#pragma once

#include "platform/core/filepattern.h"

#include <QListWidget>
#include <QString>

// A file list: the ordinary, non-hidden files of one folder whose names match
// its pattern list, in name order. `click` is raised whenever a file becomes
// the selected file, by mouse, by keys or by setListIndex.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    // The folder shown. Setting it lists that folder again; a folder that
    // cannot be read shows no files.
    QString path() const { return m_path; }
    void setPath(const QString &folder);

    // The pattern list ("*.mpg;*.avi"). A list that no name could match
    // raises run-time error 380 and leaves the old list in force.
    QString pattern() const { return m_pattern.text(); }
    void setPattern(const QString &patternList);

    int listCount() const { return count(); }
    // Name of file k in list order; "" outside the list.
    QString list(int k) const;

    // The selected file's name, "" when none is selected.
    QString fileName() const;
    // The selected index, -1 when none; setting it selects that file.
    int listIndex() const;
    void setListIndex(int k);

    // Lists the folder again.
    void refresh();

signals:
    void click();

private:
    void onSelectionChanged();

    QString m_path;
    FilePattern m_pattern;
    int m_lastSelected = -1;
};
