/*
 * Gives end-to-end tests a private Xvfb X server and a way to run the program under test against
 * it. XServer starts Xvfb, learns its display number, then answers queries (screenshots, single
 * pixels, windows found by title, geometry, viewability) over short-lived connections, and drives
 * input through xdotool and xrdb with DISPLAY set to it. Windows and desktop colour that a test
 * makes itself go through one lasting connection, which the destructor closes before stopping the
 * server. MapWatch listens on its own connection for windows being mapped. ProgramRun reads the
 * display at construction, so XServer::start must succeed first; it prepares private config, data
 * and runtime folders, writes settings, registry and playlist files there, and starts, watches and
 * kills the program.
 */
#include "e2eharness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// Ignores every X error: a window listed a moment ago may be gone by the time it is queried, and
// Xlib's default handler would end the process.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Empty when the window has no name or the request fails; XFree releases the buffer Xlib
// allocated.
QString titleOf(Display *d, Window w)
{
    char *name = nullptr;
    QString title;
    if (XFetchName(d, w, &name) && name) {
        title = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return title;
}

// Depth-first over the children, descending at most depth levels (depth 1 checks direct children
// only); returns the first match in XQueryTree order, bottom of the stacking order first, or 0.
Window search(Display *d, Window w, const QString &title, int depth)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        if (titleOf(d, children[i]) == title)
            found = children[i];
        else if (depth > 1)
            found = search(d, children[i], title, depth - 1);
    }
    // Freed whether or not a match was found.
    if (children)
        XFree(children);
    return found;
}

} // namespace

XServer::XServer(QSize size)
    : m_size(size)
{
}

// The own connection is closed while the server still runs; the server then gets 3 seconds to stop
// before it is killed.
XServer::~XServer()
{
    if (m_ownDisplay)
        XCloseDisplay(static_cast<Display *>(m_ownDisplay));
    if (m_process) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool XServer::start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral("Xvfb"));
    // -displayfd picks a free display and writes its number on stdout.
    m_process->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(m_size.width()).arg(m_size.height()),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    m_process->start();
    if (!m_process->waitForStarted(5000))
        return false;
    QByteArray out;
    QDeadlineTimer deadline(10000);
    // Polls every 200 ms for up to 10 seconds until a full line arrives, and fails at once if the
    // server exits first.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        m_process->waitForReadyRead(200);
        out += m_process->readAllStandardOutput();
        if (m_process->state() != QProcess::Running)
            return false;
    }
    bool ok = false;
    // E.g. an output of "99\n" becomes the display ":99".
    const int number = out.trimmed().toInt(&ok);
    if (!ok)
        return false;
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

// Returns a null image when the server cannot be reached.
QImage XServer::screenshot() const
{
    Display *d = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!d)
        return {};
    const Window root = DefaultRootWindow(d);
    XImage *image = XGetImage(d, root, 0, 0, m_size.width(), m_size.height(), AllPlanes, ZPixmap);
    QImage out;
    if (image) {
        out = QImage(m_size, QImage::Format_RGB32);
        for (int y = 0; y < m_size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            // Fast path for 32 bits per pixel: keeps the low 24 bits as RGB and forces alpha
            // opaque, e.g. 0x00336699 becomes 0xff336699; other formats go through XGetPixel one
            // pixel at a time.
            if (image->bits_per_pixel == 32) {
                const auto *src = reinterpret_cast<const quint32 *>(image->data + y * image->bytes_per_line);
                for (int x = 0; x < m_size.width(); ++x)
                    line[x] = 0xff000000u | (src[x] & 0x00ffffffu);
            } else {
                for (int x = 0; x < m_size.width(); ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    line[x] = 0xff000000u | quint32(p & 0x00ffffffu);
                }
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return out;
}

// Returns 0 on failure, which no real reading can equal because each real reading has alpha 0xff.
QRgb XServer::pixel(int x, int y) const
{
    Display *d = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!d)
        return 0;
    XImage *image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    QRgb value = 0;
    if (image) {
        value = 0xff000000u | quint32(XGetPixel(image, 0, 0) & 0x00ffffffu);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return value;
}

QString XServer::saveScreenshot(const QString &name) const
{
    // Saves under E2E_SHOTS_DIR when set, otherwise in a folder under the temp path; the path is
    // returned even if saving fails.
    const QString dir = qEnvironmentVariable("E2E_SHOTS_DIR", QDir::tempPath() + QStringLiteral("/quorlix-e2e-shots"));
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    screenshot().save(path);
    return path;
}

bool XServer::xdotool(const QStringList &arguments) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), arguments);
    // True only when xdotool exits normally with code 0 within 10 seconds.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

unsigned long XServer::findWindow(const QString &title) const
{
    Display *d = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!d)
        return 0;
    auto previous = XSetErrorHandler(ignoreErrors);
    const Window w = search(d, DefaultRootWindow(d), title, 3);
    // XSync before restoring the handler, so errors from the queued requests arrive while they are
    // still ignored.
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return w;
}

// Polls every 50 ms until a window with that title exists or the timeout passes.
bool XServer::waitForWindow(const QString &title, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!findWindow(title)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The reverse of waitForWindow: waits until no window has that title.
bool XServer::waitForNoWindow(const QString &title, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (findWindow(title)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString XServer::windowTitle(unsigned long window) const
{
    Display *d = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!d)
        return {};
    auto previous = XSetErrorHandler(ignoreErrors);
    const QString title = titleOf(d, window);
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return title;
}

// Attribute x and y are relative to the parent, so XTranslateCoordinates maps the window's origin
// to root coordinates; a window of 0 or a failed query gives an empty rectangle.
QRect XServer::windowGeometry(unsigned long window) const
{
    Display *d = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!d)
        return {};
    auto previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes a;
    QRect rect;
    if (window && XGetWindowAttributes(d, window, &a)) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        rect = QRect(x, y, a.width, a.height);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return rect;
}

QRect XServer::windowGeometry(const QString &title) const
{
    return windowGeometry(findWindow(title));
}

// IsViewable holds only when the window and all its ancestors are mapped.
bool XServer::isViewable(unsigned long window) const
{
    Display *d = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!d)
        return false;
    auto previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes a;
    const bool viewable = window && XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable;
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return viewable;
}

unsigned long XServer::waitUntilViewable(const QString &title) const
{
    // A window is found by its title as soon as it exists, which can be
    // before the server maps it; until then it takes neither focus nor clicks.
    QDeadlineTimer deadline(ViewableTimeoutMs);
    for (;;) {
        if (const unsigned long window = findWindow(title); window && isViewable(window))
            return window;
        // Returns 0 once ViewableTimeoutMs passes without a viewable window.
        if (deadline.hasExpired())
            return 0;
        QThread::msleep(50);
    }
}

bool XServer::focus(const QString &title) const
{
    // Focus can still fail on a window that is being mapped or replaced
    // under load: look the window up again and try once more, briefly.
    QDeadlineTimer deadline(ViewableTimeoutMs);
    for (;;) {
        const unsigned long window = waitUntilViewable(title);
        // --sync makes xdotool wait until the focus change has taken effect.
        if (window && xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)}))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

bool XServer::typeInto(const QString &title, const QString &text) const
{
    // Types with 20 ms between keys, after focusing the window.
    return focus(title) && xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool XServer::keyInto(const QString &title, const QString &key) const
{
    return focus(title) && xdotool({QStringLiteral("key"), key});
}

// at is relative to the window; a point outside it, or any point when no window was found and the
// geometry is empty, is refused. E.g. a 300x200 window at (100, 50) turns (10, 20) into a click at
// (110, 70), while (300, 0) is refused.
bool XServer::clickIn(const QString &title, QPoint at, int button) const
{
    const QRect geometry = windowGeometry(waitUntilViewable(title));
    if (!QRect(QPoint(0, 0), geometry.size()).contains(at))
        return false;
    const QPoint onScreen = geometry.topLeft() + at;
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(onScreen.x()),
                    QString::number(onScreen.y()), QStringLiteral("click"), QString::number(button)});
}

// Feeds the resources to xrdb -merge on standard input; closing the write channel gives xrdb its
// end of input.
bool XServer::loadResources(const QString &resources) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xrdb"), {QStringLiteral("-merge")});
    if (!p.waitForStarted(5000))
        return false;
    p.write(resources.toLocal8Bit() + '\n');
    p.closeWriteChannel();
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Made on the lasting connection so the window lives until the destructor closes it; an unmapped
// window can be found by title but is never viewable.
unsigned long XServer::createWindow(const QString &title, bool mapped)
{
    if (!m_ownDisplay)
        m_ownDisplay = XOpenDisplay(m_display.toLocal8Bit().constData());
    auto *d = static_cast<Display *>(m_ownDisplay);
    if (!d)
        return 0;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 100, 100, 0, 0, 0);
    XStoreName(d, w, title.toLocal8Bit().constData());
    if (mapped)
        XMapWindow(d, w);
    XSync(d, False);
    return w;
}

unsigned long XServer::showWindowAt(const QRect &place, QRgb colour, bool overrideRedirect)
{
    if (!m_ownDisplay)
        m_ownDisplay = XOpenDisplay(m_display.toLocal8Bit().constData());
    auto *d = static_cast<Display *>(m_ownDisplay);
    if (!d)
        return 0;
    XSetWindowAttributes attributes = {};
    // Override-redirect windows bypass the window manager; the background is the low 24 bits of
    // colour, and XMapRaised puts the window on top.
    attributes.override_redirect = overrideRedirect ? True : False;
    attributes.background_pixel = colour & 0x00ffffffu;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), place.x(), place.y(), unsigned(place.width()),
                                   unsigned(place.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, w);
    XSync(d, False);
    return w;
}

void XServer::fillDesktop(QRgb colour)
{
    if (!m_ownDisplay)
        m_ownDisplay = XOpenDisplay(m_display.toLocal8Bit().constData());
    auto *d = static_cast<Display *>(m_ownDisplay);
    if (!d)
        return;
    // Sets and repaints the root window's background.
    XSetWindowBackground(d, DefaultRootWindow(d), colour & 0x00ffffffu);
    XClearWindow(d, DefaultRootWindow(d));
    XSync(d, False);
}

bool XServer::keyboardGrabbedElsewhere()
{
    if (!m_ownDisplay)
        m_ownDisplay = XOpenDisplay(m_display.toLocal8Bit().constData());
    auto *d = static_cast<Display *>(m_ownDisplay);
    if (!d)
        return false;
    // A successful grab is released at once; only AlreadyGrabbed counts as grabbed elsewhere, so
    // any other failure returns false.
    const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
        XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    return result == AlreadyGrabbed;
}

MapWatch::MapWatch(const XServer &server)
{
    Display *d = XOpenDisplay(server.display().toLocal8Bit().constData());
    if (!d)
        return;
    m_display = d;
    // SubstructureNotifyMask on the root reports MapNotify for its children, the top-level
    // windows; those events wait in this connection's queue until mapped() reads them.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
}

MapWatch::~MapWatch()
{
    if (m_display)
        XCloseDisplay(static_cast<Display *>(m_display));
}

// Titles add up across calls; a window already destroyed yields an empty title, and with no
// connection a single explanatory line is returned.
QStringList MapWatch::mapped()
{
    auto *d = static_cast<Display *>(m_display);
    if (!d)
        return {QStringLiteral("(no connection to the X server)")};
    auto previous = XSetErrorHandler(ignoreErrors);
    // Syncing first brings every event the server has sent so far into the queue.
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify)
            m_mapped << titleOf(d, e.xmap.window);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
    return m_mapped;
}

ProgramRun::ProgramRun(XServer &server)
    : m_server(server)
{
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DISPLAY"), server.display());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    // The program then picks its platform from DISPLAY rather than inheriting a platform set in
    // the test's own environment.
    m_env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Keeps this variable from the test's environment out of the program's.
    m_env.remove(QStringLiteral("XSCREENSAVER_WINDOW"));
    // A runtime folder of its own: no sound server is reached (a test that
    // wants one points it elsewhere), so no run touches a real volume.
    const QString runtime = m_home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // Owner-only permissions, as the XDG base directory rules require of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
}

ProgramRun::~ProgramRun()
{
    kill();
}

QString ProgramRun::settingsFile() const
{
    return configHome() + QStringLiteral("/quorlix/quorlix.ini");
}

// Keys are "section/key"; sync writes the file at once, so a program started afterwards sees the
// value.
void ProgramRun::setSetting(const QString &key, const QString &value, const QString &section)
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.setValue(section + u'/' + key, value);
    s.sync();
}

QString ProgramRun::setting(const QString &key, const QString &section) const
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.value(section + u'/' + key).toString();
}

bool ProgramRun::hasSetting(const QString &key, const QString &section) const
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.contains(section + u'/' + key);
}

// Replaces the settings file with raw bytes; if the file cannot be opened, nothing is written and
// nothing is reported.
void ProgramRun::writeSettingsText(const QByteArray &text)
{
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile f(settingsFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
}

QByteArray ProgramRun::settingsText() const
{
    QFile f(settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Appends a registry-style block per call, the value as 8 zero-padded hex digits, e.g. 600 becomes
// "dword:00000258"; repeated calls repeat the header.
void ProgramRun::setDesktopRegistryDword(const QString &name, quint32 value)
{
    const QString dir = configHome() + QStringLiteral("/quorlix");
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/hostregistry.reg"));
    if (!f.open(QIODevice::Append))
        return;
    f.write(QStringLiteral("[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"%1\"=dword:%2\n")
                .arg(name)
                .arg(value, 8, 16, QChar(u'0'))
                .toUtf8());
}

void ProgramRun::setEnvironment(const QString &name, const QString &value)
{
    m_env.insert(name, value);
}

// Writes CRLF lines: the header, the entry count padded with spaces, then each entry, e.g. header
// "H" with entries a and b gives "H\r\n 2 \r\na\r\nb\r\n".
void ProgramRun::writePlaylist(const QStringList &entries, const QString &header)
{
    const QString dir = dataHome() + QStringLiteral("/quorlix");
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/quorlix10150.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray text = header.toUtf8() + "\r\n " + QByteArray::number(entries.size()) + " \r\n";
    for (const QString &e : entries)
        text += e.toUtf8() + "\r\n";
    f.write(text);
}

// Must come before start to take effect; HOME moves to the temporary home, which is chowned
// recursively to that user.
void ProgramRun::runAs(const QString &user)
{
    m_runAs = user;
    m_env.insert(QStringLiteral("HOME"), m_home.path());
    QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), user, m_home.path()});
}

// A program set in m_program takes the place of programPath().
bool ProgramRun::start(const QStringList &arguments)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(m_env);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    if (m_runAs.isEmpty()) {
        m_process->start(m_program.isEmpty() ? programPath() : m_program, arguments);
    } else {
        // setpriv execs the program itself, so the process we watch is the program.
        QStringList args{QStringLiteral("--reuid=") + m_runAs, QStringLiteral("--regid=") + m_runAs,
                         QStringLiteral("--init-groups"), m_program.isEmpty() ? programPath() : m_program};
        args << arguments;
        m_process->start(QStringLiteral("setpriv"), args);
    }
    return m_process->waitForStarted(5000);
}

// True at once when nothing was started or it already ended; standard error is collected after the
// wait.
bool ProgramRun::waitForExit(int timeoutMs)
{
    if (!m_process)
        return true;
    if (m_process->state() == QProcess::NotRunning)
        return true;
    const bool done = m_process->waitForFinished(timeoutMs);
    m_stderr += m_process->readAllStandardError();
    return done;
}

bool ProgramRun::running() const
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return false;
    // Without an event loop QProcess learns of the end only when asked to wait.
    return !m_process->waitForFinished(0);
}

// -1 when nothing was started or the process crashed.
int ProgramRun::exitCode() const
{
    if (!m_process || m_process->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process->exitCode();
}

// Standard error accumulates across calls, so earlier output is kept.
QString ProgramRun::standardError() const
{
    if (m_process)
        m_stderr += m_process->readAllStandardError();
    return QString::fromLocal8Bit(m_stderr);
}

// 0 when nothing was started.
qint64 ProgramRun::pid() const
{
    return m_process ? m_process->processId() : 0;
}

// Kills outright and waits up to 3 seconds; the destructor calls this, so no run outlives its
// ProgramRun.
void ProgramRun::kill()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

// Polls every 40 ms until the pixel is within ScreenTolerance of colour or the timeout passes.
bool waitForPixel(const XServer &server, int x, int y, QRgb colour, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!near(server.pixel(x, y), colour, ScreenTolerance)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(40);
    }
    return true;
}

// The path comes from a compile-time macro.
QString programPath()
{
    return QStringLiteral(QUORLIX_PROGRAM);
}

// Smallest rectangle holding every pixel near colour, or a null QRect when none is; rows are read
// as QRgb, so the image must be 32 bits per pixel, like screenshot()'s. E.g. matches at (5, 7) and
// (9, 3) give a 5x5 box from (5, 3) to (9, 7).
QRect boxOf(const QImage &shot, QRgb colour, int tolerance)
{
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (near(line[x], colour, tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace e2e
