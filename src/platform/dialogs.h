#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The run time's standard dialogs: the file-open dialog, the folder browser
// and the text-input box. Each is modal and gives "" when the user cancels.
namespace rt {

struct FileOpenRequest
{
    QString title;
    // The run time's filter text: description and patterns, "|" between
    // each ("MPG Videos (*.mpg)|*.mpg|All Files (*.*)|*.*"); patterns of one
    // entry are separated by ";".
    QString filter;
    int filterIndex = 1; // 1 is the first entry
    QString initialFolder;
    QString fileName;
};

// The filter text as Qt's name filters, one per entry. "*.*" matches every
// name, as it did where names need no dot.
QStringList nameFilters(const QString &filter);

// The chosen file's full path.
QString showFileOpen(const FileOpenRequest &request, QWidget *parent);

// The chosen folder's path, without a trailing "/" except for the root.
QString browseForFolder(const QString &title, QWidget *parent);

// The text the user typed.
QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, QWidget *parent);

} // namespace rt
