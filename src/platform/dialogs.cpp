/*
 * Turns the run time's "|"-separated filter text into Qt name filters and shows the modal
 * file-open dialog, folder browser and text-input box. Each dialog keeps a PointerShown alive for
 * as long as it is up, so the pointer shows whatever the cursor count says, and it is blank again
 * afterwards if the count says so. A cancel, or an accept with nothing chosen, gives the empty
 * text.
 */
#include "platform/dialogs.h"

#include "platform/cursorcounter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace rt {

namespace {

// A description that ends in its patterns keeps them once, in Qt's form.
QString withoutPatternsAtEnd(QString description)
{
    // "MPG Videos (*.mpg)" becomes "MPG Videos"; a description not ending in ")" is kept whole.
    description = description.trimmed();
    if (description.endsWith(u')')) {
        const qsizetype open = description.lastIndexOf(u'(');
        if (open >= 0)
            description = description.left(open).trimmed();
    }
    return description;
}

} // namespace

QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Entries are read in pairs, so a trailing description with no patterns is dropped.
    // "A|*.a;*.b|All|*.*" gives "A (*.a *.b)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            patterns << (p == u"*.*" ? QStringLiteral("*") : p);
        }
        filters << QStringLiteral("%1 (%2)").arg(withoutPatternsAtEnd(parts.at(i)), patterns.join(u' '));
    }
    return filters;
}

QString showFileOpen(const FileOpenRequest &request, QWidget *parent)
{
    const PointerShown pointer;
    QFileDialog dialog(parent, request.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A starting folder that is not there is passed over, as the system's
    // dialog passes it over.
    if (QFileInfo(request.initialFolder).isDir())
        dialog.setDirectory(request.initialFolder);
    const QStringList filters = nameFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex is 1-based; a value out of range leaves the dialog's own first filter chosen.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString browseForFolder(const QString &title, QWidget *parent)
{
    const PointerShown pointer;
    QFileDialog dialog(parent, title, QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString folder = dialog.selectedFiles().constFirst();
    // The size check keeps the root "/" as it is.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, QWidget *parent)
{
    const PointerShown pointer;
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

} // namespace rt
