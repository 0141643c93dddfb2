/*
 * Drives the search windows from tests by finding their controls by object name through
 * forms::control, then clicking them or reading them back. found and clickFound work on
 * lstFoundFiles, openFolder sets the dirList path, and clickStart presses cmdSearch.
 * whenFirstFound must be hooked before clickStart so that its action runs in the middle of a walk.
 * walkAlone runs a SearchWalk with no window at all, which gives a result to compare a form's list
 * against.
 */
#include "searchwindows.h"

#include "platform/core/folderentries.h"
#include "platform/dirlistbox.h"
#include "platform/formkit.h"
#include "playlist/searchwalk.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace searchwindows {

QStringList found(const QWidget *form)
{
    const auto *list = forms::control<QListWidget>(form, "lstFoundFiles");
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

void openFolder(QWidget *form, const QString &folder)
{
    forms::control<DirListBox>(form, "dirList")->setPath(folder);
}

void clickStart(QWidget *form)
{
    QTest::mouseClick(forms::control<QPushButton>(form, "cmdSearch"), Qt::LeftButton);
}

void whenFirstFound(QWidget *form, std::function<void()> action)
{
    auto *list = forms::control<QListWidget>(form, "lstFoundFiles");
    // The connection sits in a shared pointer that the lambda copies, so the lambda can disconnect
    // itself on the first insert and later inserts do nothing.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, form, [=] {
        QObject::disconnect(*connection);
        // A zero-delay timer owned by form runs action once control is back in the event loop, not
        // inside the model's signal.
        QTimer::singleShot(0, form, action);
    });
}

QStringList walkAlone(const QString &folder, const QString &patterns)
{
    QStringList paths;
    // The first hook does nothing; the second appends each batch to paths and returns that batch's
    // size.
    SearchWalk walk(SearchWalk::Hooks{[] {}, [&](const QStringList &found) {
                                          paths += found;
                                          return int(found.size());
                                      }});
    walk.setPattern(FilePattern(patterns));
    WalkFolderList folders(fileSystemOf(folder));
    walk.run(folders, folder);
    return paths;
}

void clickFound(QWidget *form, int row, bool twice)
{
    auto *list = forms::control<QListWidget>(form, "lstFoundFiles");
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    // The item is scrolled into view first, so its rectangle centre lies inside the viewport that
    // receives the click.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // A double-click is a click and then the double-click.
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace searchwindows
