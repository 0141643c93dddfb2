#pragma once

#include "support/sandbox.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// What the configuration windows' tests share, beside the test kit.
namespace configtest {

// The kit's sandbox, with a home folder of its own and a folder on PATH
// where tests place stand-ins for the desktop's programs (xdg-open,
// xdg-user-dir, gio).
class Sandbox : public testkit::Sandbox
{
public:
    Sandbox();
    ~Sandbox();

    QString home() const { return path(); }
    QString binFolder() const { return filePath(QStringLiteral("bin")); }
    // Puts binFolder() in front of PATH, or in place of it (`alone`: no
    // desktop program of the machine answers).
    void usePath(bool alone);
    // Writes an executable shell script into binFolder().
    bool addProgram(const QString &name, const QString &script) const;

private:
    std::optional<QByteArray> m_path;
    std::optional<QByteArray> m_home;
    std::optional<QByteArray> m_desktop;
};

// The keys of the settings section in the order the file lists them, as
// "key=value".
QStringList storedKeys();

// Deletes what waits for deletion.
void flushDeletes();

// Opens the menu bar entry `menu` with the mouse and clicks `entry` in it.
bool clickMenu(QWidget *form, const QString &menu, const QString &entry);

// Controls of `form` whose caption does not fit them: a label's text
// (wrapped where the label wraps), a button's or an option's caption.
QStringList cutCaptions(const QWidget *form);

// The window's close box, as the window manager reports it.
void clickCloseBox(QWidget *form);

} // namespace configtest
