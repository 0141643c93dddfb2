#pragma once

#include "platform/messagebox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QWidget;

// What the configuration windows' tests share.
namespace configtest {

// A home of the test's own: settings, data, the desktop and the PATH the
// program's helper programs are looked up in.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

    bool isValid() const { return m_home.isValid(); }
    QString home() const { return m_home.path(); }
    // A folder put in front of PATH, or in place of it (`alone`), where
    // tests place stand-ins for desktop programs.
    QString binFolder() const { return m_home.path() + QStringLiteral("/bin"); }
    void usePath(bool alone);
    // Writes an executable shell script into binFolder().
    bool addProgram(const QString &name, const QString &script) const;

private:
    QTemporaryDir m_home;
    QByteArray m_oldPath;
    QByteArray m_oldHome;
};

// Every message box, answered with `answer`.
class Boxes
{
public:
    explicit Boxes(int answer = rt::MsgBoxOk);
    ~Boxes();
    void answerWith(int answer) { m_answer = answer; }
    QList<rt::MessageBoxRequest> shown;

private:
    int m_answer;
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
