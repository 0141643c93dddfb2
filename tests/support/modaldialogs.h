#pragma once

#include <QString>

#include <functional>

class QWidget;

// Answers the next modal dialog a test's code opens (a file dialog, an input
// box), as a user would, from inside the dialog's own event loop.
namespace modaldialogs {

// Runs `answer` with the modal dialog once one is open (within `timeoutMs`);
// `answer` must close it.
void whenOpen(std::function<void(QWidget *dialog)> answer, int timeoutMs = 10000);

// The usual answers. Each records the dialog's title into `title` when given.
void chooseFile(const QString &path, QString *title = nullptr, QString *nameFilter = nullptr);
void chooseFolder(const QString &folder, QString *title = nullptr);
void typeText(const QString &text, QString *title = nullptr, QString *shownText = nullptr);
void cancel(QString *title = nullptr);

} // namespace modaldialogs
