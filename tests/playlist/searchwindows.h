#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Driving the search windows in tests, through their controls.
namespace searchwindows {

// The found list's entries.
QStringList found(const QWidget *form);
// Opens `folder` in the folder list, as a double-click would.
void openFolder(QWidget *form, const QString &folder);
// Clicks Start Search; returns once the walk has ended.
void clickStart(QWidget *form);
// Runs `action` once, at the window's first chance after the first finds of
// a walk are listed, while the walk goes on.
void whenFirstFound(QWidget *form, std::function<void()> action);
// What a whole walk from `folder` finds, by the walk alone.
QStringList walkAlone(const QString &folder, const QString &patterns);
// Clicks entry `row` of the found list.
void clickFound(QWidget *form, int row, bool twice = false);

} // namespace searchwindows
