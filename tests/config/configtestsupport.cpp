/*
 * Runs the configuration tests on their own home folder and program folder, and gives them helpers
 * for reading the stored settings, driving menus and checking captions. Sandbox saves PATH, HOME
 * and XDG_DESKTOP_DIR when it is built and puts them back when it is destroyed. In between, HOME
 * points at the sandbox and PATH changes only when usePath is called. addProgram writes shell
 * scripts into that program folder, so they are found once usePath has run. The other helpers only
 * read or drive widgets and share no state.
 */
#include "configtestsupport.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace configtest {

namespace {

// Returns nullopt when the variable is unset, so that restore can unset it again instead of
// leaving it set.
std::optional<QByteArray> saved(const char *name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}

void restore(const char *name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

// The three variables are saved in the member initialisers, before the body changes any of them.
Sandbox::Sandbox() : m_path(saved("PATH")), m_home(saved("HOME")), m_desktop(saved("XDG_DESKTOP_DIR"))
{
    qputenv("HOME", QFile::encodeName(home()));
    // Unsetting XDG_DESKTOP_DIR keeps the machine's own value from reaching the desktop lookups
    // the tests make.
    qunsetenv("XDG_DESKTOP_DIR");
    QDir().mkpath(binFolder());
}

// Restores all three variables whether or not usePath was called; a variable that was unset at
// construction is unset again.
Sandbox::~Sandbox()
{
    restore("PATH", m_path);
    restore("HOME", m_home);
    restore("XDG_DESKTOP_DIR", m_desktop);
}

// Always builds from the PATH saved at construction, so repeated calls do not stack. For example,
// with a saved "/usr/bin", alone=false gives "<home>/bin:/usr/bin". With alone=true, or with PATH
// unset at construction, the result is "<home>/bin" alone.
void Sandbox::usePath(bool alone)
{
    const QByteArray bin = QFile::encodeName(binFolder());
    qputenv("PATH", alone || !m_path ? bin : bin + ':' + *m_path);
}

bool Sandbox::addProgram(const QString &name, const QString &script) const
{
    QFile file(binFolder() + u'/' + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + script.toLocal8Bit() + '\n');
    file.close();
    // The result is that of setPermissions: owner read, write and execute, with nothing for group
    // or others. An open failure returns false before that.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Returns an empty list when the settings file cannot be opened. Each header line switches
// collection on only for the settings section and off for any other section. Lines are kept
// trimmed, and only those holding '=' are kept.
QStringList storedKeys()
{
    QFile file(settingsFilePath(settings::Application));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    bool inSection = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inSection = line == u'[' + settings::Section + u']';
        else if (inSection && line.contains(u'='))
            keys.append(line);
    }
    return keys;
}

// Deletions can post further deferred deletes, and so can the events processed between the two
// passes. The second pass runs those too.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only the first top-level entry whose text matches `menu` exactly, including its '&', is tried.
// The call fails if the popup is not shown within 2000 ms or if `entry` is not among its visible
// actions. When `entry` is missing, the popup is closed first.
bool clickMenu(QWidget *form, const QString &menu, const QString &entry)
{
    auto *bar = form->findChild<QMenuBar *>();
    if (!bar)
        return false;
    for (QAction *top : bar->actions()) {
        if (top->text() != menu || !top->menu())
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu *popup = top->menu();
        if (!QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000))
            return false;
        for (QAction *action : popup->actions()) {
            if (action->text() == entry && action->isVisible()) {
                QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
                return true;
            }
        }
        popup->close();
        return false;
    }
    return false;
}

// Returns the objectName of each control whose text does not fit. Controls with empty text are
// skipped.
QStringList cutCaptions(const QWidget *form)
{
    QStringList cut;
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        // A wrapping label must fit its current width at the height that width needs. A
        // non-wrapping label needs its size hint in both width and height.
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : label->sizeHint().width() <= label->width()
                                                  && label->sizeHint().height() <= label->height();
        if (!fits)
            cut << label->objectName();
    }
    for (const QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty())
            continue;
        // A push button's size hint has a least width of the style's; its
        // caption needs its text and a margin on each side.
        QString text = button->text();
        // The mnemonic '&' takes no room on screen, so it must not count toward the width.
        text.remove(u'&');
        const int needed = qobject_cast<const QPushButton *>(button)
                               ? button->fontMetrics().horizontalAdvance(text) + 8
                               : button->sizeHint().width();
        if (needed > button->width())
            cut << button->objectName();
    }
    return cut;
}

// The form must already have a native window, for example by having been shown, since
// windowHandle() is null until then.
void clickCloseBox(QWidget *form)
{
    // A window's own close goes the way of the window manager's close request.
    form->windowHandle()->close();
}

} // namespace configtest
