#include "e2eharness.h"
#include "support/clips.h"
#include "hostprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <limits>
#include <optional>

#include <unistd.h>

using namespace e2e;

namespace {
const QSize HostSize(152, 112);
const QRgb Magenta = qRgb(255, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Yellow = qRgb(255, 255, 0);

// The host's window as the screen shows it.
QImage hostArea(const XServer &server, const HostProcess &host)
{
    return server.screenshot().copy(QRect(host.position(), host.size()));
}

// Whether a process of ours still runs the program (a player process or a
// helper it started would show here too).
int programProcessesLeft(const QString &program)
{
    int count = 0;
    const QString ownPid = QString::number(::getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != program)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
        if (fields.value(1) == ownPid.toLatin1())
            ++count;
    }
    return count;
}

// The quadrants of the test's default video, as the player's picture shows
// them: red, green on top; blue, yellow below.
QRgb quadrantColour(QPoint inPicture, QSize picture)
{
    const bool right = inPicture.x() >= picture.width() / 2;
    const bool bottom = inPicture.y() >= picture.height() / 2;
    return bottom ? (right ? Yellow : Blue) : (right ? Green : Red);
}
} // namespace

// The Display Properties preview inside a host's window: a separate test
// host opens a plain X11 window of 152x112 and the program is started with
// "/P" and that window's id, as a host starts it.
class TestE2ePreview : public QObject
{
    Q_OBJECT

private:
    // A time a run took, or why it failed.
    struct Timed
    {
        QString failure;
        qint64 took = 0;
    };

    // The best of up to three runs, stopping at the first within `bound`
    // ms: a loaded machine may stall one run now and then, while a preview
    // that waits for a later tick, or never ends, is too slow every time.
    template<class Run>
    static Timed bestOf(qint64 bound, Run once)
    {
        Timed best{QString(), std::numeric_limits<qint64>::max()};
        for (int attempt = 0; attempt < 3 && best.took >= bound; ++attempt) {
            const Timed t = once();
            if (!t.failure.isEmpty())
                return t;
            best.took = std::min(best.took, t.took);
        }
        return best;
    }

    // Destroys the host's window of a running preview: how long the program outlived it.
    Timed destroyOnce(const QString &movieOn)
    {
        XServer server(QSize(1024, 768));
        HostProcess host;
        if (!server.start() || !host.start(server.display(), HostSize))
            return {QStringLiteral("no host window"), 0};
        ProgramRun run(server);
        run.setProgram(m_program);
        run.setSetting(QStringLiteral("DisplayPropertiesMovieON"), movieOn);
        if (!run.start({QStringLiteral("/P"), QString::number(host.window())}) || !waitForChild(host, 10000))
            return {QStringLiteral("nothing was put into the host's window"), 0};
        QThread::msleep(500);
        if (!host.destroy())
            return {QStringLiteral("the host did not destroy its window"), 0};
        QElapsedTimer clock;
        clock.start();
        if (!run.waitForExit(5000))
            return {QStringLiteral("the preview outlived its host's window"), 0};
        const qint64 took = clock.elapsed();
        if (run.exitCode() != 0)
            return {QStringLiteral("ended with status %1").arg(run.exitCode()), 0};
        return {QString(), took};
    }

    // Sends a close request to what the preview put into the host's window:
    // how long the program went on after it.
    Timed closeOnce(const QString &movieOn)
    {
        XServer server(QSize(1024, 768));
        HostProcess host;
        if (!server.start() || !host.start(server.display(), HostSize))
            return {QStringLiteral("no host window"), 0};
        ProgramRun run(server);
        run.setProgram(m_program);
        run.setSetting(QStringLiteral("DisplayPropertiesMovieON"), movieOn);
        if (!run.start({QStringLiteral("/P"), QString::number(host.window())}) || !waitForChild(host, 10000))
            return {QStringLiteral("nothing was put into the host's window"), 0};
        QThread::msleep(300);
        if (host.closeChild() == 0)
            return {QStringLiteral("no window to send the request to"), 0};
        QElapsedTimer clock;
        clock.start();
        // The window leaves the host's window at once; the next tick ends the program.
        bool taken = false;
        while (!taken && clock.elapsed() < 2000) {
            taken = host.children().isEmpty();
            if (!taken)
                QThread::msleep(10);
        }
        if (!taken)
            return {QStringLiteral("the window stayed in the host's window"), 0};
        if (!run.waitForExit(5000))
            return {QStringLiteral("the preview did not end after the close request"), 0};
        const qint64 took = clock.elapsed();
        if (run.exitCode() != 0)
            return {QStringLiteral("ended with status %1").arg(run.exitCode()), 0};
        // The host's own window was left alone.
        if (server.windowGeometry(host.window()).size() != HostSize)
            return {QStringLiteral("the host's window went too"), 0};
        return {QString(), took};
    }

    QTemporaryDir m_tree; // bin/ and share/quorlix/ with a default video of the test's own
    QString m_program;

    bool waitForChild(HostProcess &host, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (!host.children().isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // The preview always plays the default video from the program's data
        // folder, so a copy of the program gets a folder with a video whose
        // quadrants show where the picture lies.
        QVERIFY(QDir().mkpath(m_tree.path() + QStringLiteral("/bin")));
        const QString data = m_tree.path() + QStringLiteral("/share/quorlix");
        QVERIFY(QDir().mkpath(data));
        m_program = m_tree.path() + QStringLiteral("/bin/quorlix-videoscr");
        QVERIFY(QFile::copy(programPath(), m_program));
        QVERIFY(QFile::copy(QStringLiteral(QUORLIX_BUILD_DATA_DIR "/preview.jpg"), data + QStringLiteral("/preview.jpg")));
        const QString quadrants = QStringLiteral(
            "color=c=red:s=320x240:r=25:d=30,drawbox=x=160:y=0:w=160:h=120:color=lime:t=fill,"
            "drawbox=x=0:y=120:w=160:h=120:color=blue:t=fill,drawbox=x=160:y=120:w=160:h=120:color=yellow:t=fill");
        testkit::Clips clips;
        const QString clip = clips.make(QStringLiteral("quorlix10150.mpg"), quadrants, 30);
        QVERIFY2(!clip.isEmpty(), qPrintable(clips.error()));
        QVERIFY(QFile::copy(clip, data + QStringLiteral("/quorlix10150.mpg")));
    }

    void stillPictureFillsTheHostWindow_data()
    {
        QTest::addColumn<QString>("movieOn"); // empty: the key is missing
        QTest::newRow("setting missing") << "";
        QTest::newRow("False") << "False";
        QTest::newRow("a value that converts to nothing") << "yes";
    }
    void stillPictureFillsTheHostWindow()
    {
        QFETCH(QString, movieOn);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        HostProcess host;
        QVERIFY(host.start(server.display(), HostSize));
        ProgramRun run(server);
        if (!movieOn.isEmpty())
            run.setSetting(QStringLiteral("DisplayPropertiesMovieON"), movieOn);
        QVERIFY(run.start({QStringLiteral("/P"), QString::number(host.window())}));
        QVERIFY2(waitForChild(host, 10000), "nothing was put into the host's window");
        const QList<HostProcess::Child> children = host.children();
        QCOMPARE(children.size(), 1);
        QCOMPARE(children[0].geometry, QRect(QPoint(0, 0), HostSize));

        const QImage still(QStringLiteral(QUORLIX_BUILD_DATA_DIR "/preview.jpg"));
        QVERIFY(!still.isNull());
        QImage shown;
        int differing = -1;
        for (int attempt = 0; attempt < 50 && differing != 0; ++attempt) {
            QThread::msleep(100);
            shown = hostArea(server, host);
            differing = 0;
            for (int y = 0; y < HostSize.height(); ++y)
                for (int x = 0; x < HostSize.width(); ++x)
                    differing += near(shown.pixel(x, y), still.pixel(x, y), 6) ? 0 : 1;
        }
        server.saveScreenshot(QStringLiteral("preview-still"));
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ from the still picture").arg(differing)));
        QVERIFY(run.running());
    }

    void movieShowsAtTheOffsetTablesPlace_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("offset"); // pixels at 15 twips per pixel
        QTest::newRow("1024x768: -900, -300 twips") << QSize(1024, 768) << QPoint(-60, -20);
        QTest::newRow("800x600: -400, -150 twips") << QSize(800, 600) << QPoint(-27, -10);
        QTest::newRow("1400x1050: any other size, 0, 0") << QSize(1400, 1050) << QPoint(0, 0);
    }
    void movieShowsAtTheOffsetTablesPlace()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, offset);
        XServer server(screen);
        QVERIFY(server.start());
        HostProcess host;
        QVERIFY(host.start(server.display(), HostSize));
        ProgramRun run(server);
        run.setProgram(m_program);
        run.setSetting(QStringLiteral("DisplayPropertiesMovieON"), QStringLiteral("True"));
        // A video chosen for the screen saver is not the preview's.
        run.setSetting(QStringLiteral("VideoFile"), QStringLiteral("/nonexistent/other.mpg"));
        QVERIFY(run.start({QStringLiteral("/P"), QStringLiteral("0x") + QString::number(host.window(), 16)}));
        QVERIFY2(waitForChild(host, 10000), "nothing was put into the host's window");
        const QList<HostProcess::Child> children = host.children();
        QCOMPARE(children.size(), 1);
        // The player's window takes the host's client size at the table's place.
        QCOMPARE(children[0].geometry, QRect(offset, HostSize));

        // Its picture is one sixteenth of the screen from the window's
        // corner; what the window does not cover shows the host's magenta.
        const QSize picture(screen.width() / 4, screen.height() / 4);
        const QRect window(offset, HostSize);
        const QRect covered = window.intersected(QRect(QPoint(0, 0), picture).translated(offset));
        auto expected = [&](QPoint p) -> std::optional<QRgb> {
            if (!window.contains(p))
                return Magenta;
            const QPoint inPicture = p - offset;
            // Colour edges are blurred by scaling and decoding.
            if (std::abs(inPicture.x() - picture.width() / 2) < 4 || std::abs(inPicture.y() - picture.height() / 2) < 4)
                return std::nullopt;
            if (!covered.adjusted(2, 2, -2, -2).contains(p))
                return std::nullopt;
            return quadrantColour(inPicture, picture);
        };
        QString wrong;
        for (int attempt = 0; attempt < 100; ++attempt) {
            QThread::msleep(100);
            const QImage shown = hostArea(server, host);
            wrong.clear();
            for (int y = 1; y < HostSize.height() && wrong.isEmpty(); y += 3) {
                for (int x = 1; x < HostSize.width() && wrong.isEmpty(); x += 3) {
                    const auto colour = expected(QPoint(x, y));
                    if (colour && !near(shown.pixel(x, y), *colour, 60))
                        wrong = QStringLiteral("at %1,%2: %3 instead of %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(shown.pixel(x, y) & 0xffffff, 6, 16)
                                    .arg(*colour & 0xffffff, 6, 16);
                }
            }
            if (wrong.isEmpty())
                break;
        }
        server.saveScreenshot(QStringLiteral("preview-movie-%1x%2").arg(screen.width()).arg(screen.height()));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void hostWindowDestroyedEndsThePreview_data()
    {
        QTest::addColumn<QString>("movieOn");
        QTest::newRow("still picture") << "False";
        QTest::newRow("video") << "True";
    }
    void hostWindowDestroyedEndsThePreview()
    {
        QFETCH(QString, movieOn);
        const Timed t = bestOf(500, [&] { return destroyOnce(movieOn); });
        QVERIFY2(t.failure.isEmpty(), qPrintable(t.failure));
        QVERIFY2(t.took < 500, qPrintable(QStringLiteral("ended %1 ms after the window went").arg(t.took)));
        QCOMPARE(programProcessesLeft(m_program), 0);
    }

    void closeRequestTakesTheWindowBack_data()
    {
        QTest::addColumn<QString>("movieOn");
        QTest::newRow("still picture") << "False";
        QTest::newRow("video") << "True";
    }
    void closeRequestTakesTheWindowBack()
    {
        QFETCH(QString, movieOn);
        // The next tick comes at most 400 ms later.
        const Timed t = bestOf(400 + 300, [&] { return closeOnce(movieOn); });
        QVERIFY2(t.failure.isEmpty(), qPrintable(t.failure));
        QVERIFY2(t.took < 400 + 300, qPrintable(QStringLiteral("ended %1 ms after the close request").arg(t.took)));
        QCOMPARE(programProcessesLeft(m_program), 0);
    }

    void noWindowToShowInEndsAtTheFirstTick_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("movieOn");
        const QStringList alone{QStringLiteral("/P")};
        const QStringList zero{QStringLiteral("/P"), QStringLiteral("0")};
        const QStringList none{QStringLiteral("/P"), QStringLiteral("99999999")};
        const QStringList glued{QStringLiteral("/p0x5f5e0ff")};
        QTest::newRow("/P alone, still") << alone << "False";
        QTest::newRow("/P alone, video") << alone << "True";
        QTest::newRow("/P 0, still") << zero << "False";
        QTest::newRow("/P 0, video") << zero << "True";
        QTest::newRow("/P 99999999 (no such window), still") << none << "False";
        QTest::newRow("/P 99999999 (no such window), video") << none << "True";
        QTest::newRow("/p0x5f5e0ff glued (no such window), video") << glued << "True";
    }
    void noWindowToShowInEndsAtTheFirstTick()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, movieOn);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        MapWatch watch(server);
        // What the start and the end of the program take on this machine
        // now: the fastest of a few starts with a switch that opens nothing.
        qint64 startAndEnd = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            ProgramRun baseline(server);
            baseline.setProgram(m_program);
            QElapsedTimer clock;
            clock.start();
            QVERIFY(baseline.start({QStringLiteral("/X")}));
            QVERIFY(baseline.waitForExit(10000));
            startAndEnd = std::min(startAndEnd, clock.elapsed());
        }
        const Timed t = bestOf(500, [&]() -> Timed {
            ProgramRun run(server);
            run.setProgram(m_program);
            run.setSetting(QStringLiteral("DisplayPropertiesMovieON"), movieOn);
            QElapsedTimer clock;
            clock.start();
            if (!run.start(arguments))
                return {QStringLiteral("the program did not start"), 0};
            if (!run.waitForExit(10000))
                return {QStringLiteral("the preview did not end"), 0};
            if (run.exitCode() != 0)
                return {QStringLiteral("ended with status %1").arg(run.exitCode()), 0};
            return {QString(), clock.elapsed() - startAndEnd};
        });
        QVERIFY2(t.failure.isEmpty(), qPrintable(t.failure));
        QVERIFY2(t.took < 500,
                 qPrintable(QStringLiteral("ended %1 ms after a start that opens nothing would have").arg(t.took)));
        QCOMPARE(watch.mapped(), QStringList());
        QCOMPARE(programProcessesLeft(m_program), 0);
    }

    void neverTakesTheFocusNorShowsAWindowOfItsOwn_data()
    {
        QTest::addColumn<QString>("movieOn");
        QTest::newRow("still picture") << "False";
        QTest::newRow("video") << "True";
    }
    void neverTakesTheFocusNorShowsAWindowOfItsOwn()
    {
        QFETCH(QString, movieOn);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        HostProcess host;
        QVERIFY(host.start(server.display(), HostSize));
        QVERIFY(host.focus());
        QCOMPARE(host.focused(), host.window());
        MapWatch watch(server);
        ProgramRun run(server);
        run.setProgram(m_program);
        run.setSetting(QStringLiteral("DisplayPropertiesMovieON"), movieOn);
        QVERIFY(run.start({QStringLiteral("/P"), QString::number(host.window())}));
        QVERIFY(waitForChild(host, 10000));
        // A click into the preview does not move the focus either.
        QThread::msleep(500);
        QVERIFY(server.xdotool({QStringLiteral("mousemove"), QStringLiteral("130"), QStringLiteral("130"),
                                QStringLiteral("click"), QStringLiteral("1")}));
        QThread::msleep(500);
        QCOMPARE(host.focused(), host.window());
        QCOMPARE(watch.mapped(), QStringList());
        QVERIFY(run.running());
    }
};

QTEST_GUILESS_MAIN(TestE2ePreview)
#include "tst_e2e_preview.moc"
