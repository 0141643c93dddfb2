#include "e2eharness.h"

#include <QProcess>
#include <QTest>

#include <X11/Xlib.h>

using namespace e2e;

namespace {
const QString Other = QStringLiteral("Another Program");

// Where the pointer is on the server's screen.
QPoint pointerOn(const XServer &server)
{
    Display *d = XOpenDisplay(server.display().toLocal8Bit().constData());
    if (!d)
        return {-1, -1};
    Window root = 0, child = 0;
    int x = -1, y = -1, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &winX, &winY, &mask);
    XCloseDisplay(d);
    return {x, y};
}

Window focusedWindow(const XServer &server)
{
    Display *d = XOpenDisplay(server.display().toLocal8Bit().constData());
    if (!d)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    XCloseDisplay(d);
    return focus;
}
} // namespace

// The harness's view of windows, which the end-to-end checks rely on.
class TestE2eHarness : public QObject
{
    Q_OBJECT

private slots:
    void windowsByTitle()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        const unsigned long window = server.createWindow(Other);
        QVERIFY(window);
        QCOMPARE(server.findWindow(Other), window);
        QCOMPARE(server.windowTitle(window), Other);
        QCOMPARE(server.windowTitle(window + 12345), QString());
        QCOMPARE(server.windowGeometry(Other), QRect(10, 10, 100, 100));
        QCOMPARE(server.windowGeometry(QStringLiteral("No Such Window")), QRect());
        QVERIFY(!server.keyInto(QStringLiteral("No Such Window"), QStringLiteral("Return")));
    }

    void clickInsideANamedWindow()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        QVERIFY(server.createWindow(Other));
        QVERIFY(server.xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")}));
        // Points outside the window, or no window: no click, the pointer stays.
        QVERIFY(!server.clickIn(Other, QPoint(100, 5)));
        QVERIFY(!server.clickIn(Other, QPoint(-1, 5)));
        QVERIFY(!server.clickIn(QStringLiteral("No Such Window"), QPoint(1, 1)));
        QCOMPARE(pointerOn(server), QPoint(300, 300));
        QVERIFY(server.clickIn(Other, QPoint(20, 30)));
        QCOMPARE(pointerOn(server), QPoint(30, 40));
    }

    // A window is found by its title before the server shows it, as a box
    // of the program under load: keys wait until it is shown; a window
    // never shown takes none.
    void keysWaitUntilTheWindowIsShown()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        const unsigned long late = server.createWindow(Other, false);
        QVERIFY(late);
        QCOMPARE(server.findWindow(Other), late);
        QVERIFY(!server.keyInto(Other, QStringLiteral("Return")));
        QProcess mapper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        mapper.setProcessEnvironment(env);
        mapper.start(QStringLiteral("xdotool"),
                     {QStringLiteral("sleep"), QStringLiteral("0.5"), QStringLiteral("windowmap"), QString::number(late)});
        QVERIFY(mapper.waitForStarted(5000));
        QVERIFY(server.keyInto(Other, QStringLiteral("Return")));
        QVERIFY(mapper.waitForFinished(10000));
        QCOMPARE(focusedWindow(server), Window(late));
    }
};

QTEST_GUILESS_MAIN(TestE2eHarness)
#include "tst_e2e_harness.moc"
