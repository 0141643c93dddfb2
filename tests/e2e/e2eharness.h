#pragma once

#include "settings/settingskeys.h"
#include "support/clips.h"
#include "support/colours.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Runs the real program under its own Xvfb, with its own settings and data
// folders, and drives it the way a user would.
namespace e2e {

// One Xvfb server of a chosen screen size, started on a free display.
class XServer
{
public:
    explicit XServer(QSize size);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool start();
    QString display() const { return m_display; }
    QSize size() const { return m_size; }

    // The whole screen as the X server holds it.
    QImage screenshot() const;
    QRgb pixel(int x, int y) const;
    // Saves a screenshot beside the test's output, for looking at failures.
    QString saveScreenshot(const QString &name) const;

    // Runs xdotool on this display; true when it succeeded.
    bool xdotool(const QStringList &arguments) const;

    // The id of a window whose title is `title`, 0 when none (searched a few levels deep).
    unsigned long findWindow(const QString &title) const;
    bool waitForWindow(const QString &title, int timeoutMs) const;
    bool waitForNoWindow(const QString &title, int timeoutMs) const;
    // A window's title; empty when it has none or is gone.
    QString windowTitle(unsigned long window) const;
    // The place and size of a window on the screen, in device pixels; empty when none.
    QRect windowGeometry(unsigned long window) const;
    // The same for the window of that title.
    QRect windowGeometry(const QString &title) const;

    // Focuses the window of that title once it is viewable, then types
    // `text` into it, or presses `key` (an xdotool key name: "Return",
    // "Escape"); false when no such window became viewable and took the
    // focus within a few seconds, or xdotool failed.
    bool typeInto(const QString &title, const QString &text) const;
    bool keyInto(const QString &title, const QString &key) const;
    // Clicks `button` at `at`, a point inside the window of that title,
    // once it is viewable; false when the point lies outside it.
    bool clickIn(const QString &title, QPoint at, int button = 1) const;

    // Loads X resources into the server as a desktop does at login ("Xft.dpi: 120").
    bool loadResources(const QString &resources) const;

    // Creates a plain window with that title (another program's window),
    // mapped unless `mapped` is false.
    unsigned long createWindow(const QString &title, bool mapped = true);
    // Maps a window of one colour at `place` now, as a program (or, with
    // `overrideRedirect`, a popup or notification) mapping late would.
    unsigned long showWindowAt(const QRect &place, QRgb colour, bool overrideRedirect);
    // Paints the desktop (the root window) in one colour.
    void fillDesktop(QRgb colour);
    // Whether another client holds the keyboard: our own grab attempt fails.
    bool keyboardGrabbedElsewhere();

private:
    static constexpr int ViewableTimeoutMs = 5000;
    bool isViewable(unsigned long window) const;
    // The window of that title once the server shows it; 0 when it did not in time.
    unsigned long waitUntilViewable(const QString &title) const;
    bool focus(const QString &title) const;

    QSize m_size;
    QString m_display;
    std::unique_ptr<QProcess> m_process;
    void *m_ownDisplay = nullptr; // keeps windows made by createWindow alive
};

// Notes every window mapped on a server's screen from its making on, so that
// a window shown only for a moment is seen too.
class MapWatch
{
public:
    explicit MapWatch(const XServer &server);
    ~MapWatch();
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    // The windows mapped so far, by title ("" for a window without one).
    QStringList mapped();

private:
    void *m_display = nullptr;
    QStringList m_mapped;
};

// One run of the program, with its own configuration and data folders.
class ProgramRun
{
public:
    explicit ProgramRun(XServer &server);
    ~ProgramRun();

    QString configHome() const { return m_home.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_home.path() + QStringLiteral("/data"); }
    QString settingsFile() const;

    // Settings of the program's store, written before the start.
    void setSetting(const QString &key, const QString &value, const QString &section = settings::Section);
    QString setting(const QString &key, const QString &section = settings::Section) const;
    bool hasSetting(const QString &key, const QString &section = settings::Section) const;
    // The settings file byte for byte, as a person writes it with an editor.
    void writeSettingsText(const QByteArray &text);
    QByteArray settingsText() const;
    // A DWORD of the host registry under HKEY_CURRENT_USER\Control Panel\Desktop.
    void setDesktopRegistryDword(const QString &name, quint32 value);

    void setEnvironment(const QString &name, const QString &value);

    // The playlist file the program reads, written as the editor writes it.
    void writePlaylist(const QStringList &entries, const QString &header = QStringLiteral("1000"));

    // Runs the program as another user (root only): its folders are handed
    // to that user, and it gets its own runtime folder.
    void runAs(const QString &user);

    // Runs another copy of the program (one beside a data folder of the test's own).
    void setProgram(const QString &path) { m_program = path; }

    bool start(const QStringList &arguments);
    bool waitForExit(int timeoutMs);
    // Whether the program still runs now (its end is noticed at once).
    bool running() const;
    int exitCode() const;
    QString standardError() const;
    qint64 pid() const;
    void kill();

private:
    XServer &m_server;
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QString m_runAs;
    QString m_program;
    std::unique_ptr<QProcess> m_process;
    mutable QByteArray m_stderr;
};

// The program's executable in the build tree.
QString programPath();

using testkit::near;
// How far a colour read back from the screen may stray from the clip's:
// a little more than after decoding alone.
inline constexpr int ScreenTolerance = 48;

// Waits until the pixel at (x, y) is near `colour`; false on timeout.
bool waitForPixel(const XServer &server, int x, int y, QRgb colour, int timeoutMs);

// The bounding box of the pixels of `shot` near `colour`; empty when none is.
QRect boxOf(const QImage &shot, QRgb colour, int tolerance = 40);

} // namespace e2e
