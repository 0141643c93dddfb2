#pragma once

#include <QString>

#include <functional>

class QWidget;

// Opening the copy utilities and going back from them to the launcher.
namespace copyforms {

// What "show the launcher" does when a utility is left by its own buttons.
// Start-up sets it; until a launcher is set, nothing is shown.
void setLauncher(std::function<void()> showLauncher);
void showLauncher();

// Loads and shows a utility, modeless.
void openCopyFile();
void openDrag();

// Opens the utility with this form name ("frmCopyFile", "frmDrag"); false
// for any other name.
bool openByName(const QString &formName);

// Labels and check boxes of a built form wrap their captions within their
// width, as the forms were drawn to.
void wrapCaptions(QWidget *form);

} // namespace copyforms
