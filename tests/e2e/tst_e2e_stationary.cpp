/*
 * Checks the stationary playing mode through pixels read from a virtual X server: where the video
 * lies, what colour surrounds it, the backdrop gradient, the order in which clips play, and how
 * missing or bad input is handled. initTestCase makes solid-colour clips once. Each test starts
 * its own server of a chosen size, writes settings that turn off the floating mode (through
 * stationary or in hand-written settings text) and starts the program with /S. Results are read by
 * comparing sampled pixels against the colour constants within a tolerance, and by looking up
 * window titles. clipsSeen turns repeated samples at the screen's centre into the order of clips
 * played. Tests end the program with a click, a key, an answered box or a kill.
 */
#include "e2eharness.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThread>

#include <unistd.h>

using namespace e2e;

namespace {
const QString MainForm = QStringLiteral("Screen Saver Main Form");
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Black = qRgb(0, 0, 0);

// The colour name of a pixel, for following which clip plays.
QString colourName(QRgb p)
{
    // Black and any in-between colour give an empty name, so blank or blended frames are never
    // counted as a clip.
    if (near(p, Red, ScreenTolerance))
        return QStringLiteral("red");
    if (near(p, Green, ScreenTolerance))
        return QStringLiteral("green");
    if (near(p, Blue, ScreenTolerance))
        return QStringLiteral("blue");
    return QString();
}

// The first `count` solid colours the middle of the screen shows, in turn.
QStringList clipsSeen(const XServer &server, int count, int timeoutMs)
{
    // Samples the centre every 30 ms and records a colour only when it differs from the last one
    // recorded. For example, samples red, red, none, blue, blue, red give red, blue, red. Because
    // blank samples do not break a run, red, black, red counts as a single red, so a clip that
    // starts again can be seen only as a change of colour. On timeout the list is shorter than
    // count, and the caller's comparison shows what was seen.
    QStringList seen;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && seen.size() < count) {
        const QString c = colourName(server.pixel(server.size().width() / 2, server.size().height() / 2));
        if (!c.isEmpty() && (seen.isEmpty() || seen.last() != c))
            seen << c;
        QThread::msleep(30);
    }
    return seen;
}
} // namespace

// The stationary screen as a user sees it: where the video stands, what
// lies behind it, and what it plays.
class TestE2eStationary : public QObject
{
    Q_OBJECT

private:
    // Owns the folder where the test clips are made; folder() is used later to place a hard link
    // beside them.
    testkit::Clips m_clips;
    // Paths of the made clips; an empty path means making that clip failed, which initTestCase
    // checks.
    QString m_red, m_green, m_blue, m_redThenBlue;

    // The stationary screen opens when no floating mode is chosen.
    void stationary(ProgramRun &run)
    {
        // With the floating mode set to False, /S opens the stationary screen.
        run.setSetting(QStringLiteral("SmallMovingFramesMode"), QStringLiteral("False"));
    }

private slots:
    void initTestCase()
    {
        m_red = m_clips.solid(QStringLiteral("red.mpg"), QStringLiteral("red"), 2);
        // Uses the colour name lime rather than green, because the Green constant is
        // full-intensity green and the colour named green is only half intensity.
        m_green = m_clips.solid(QStringLiteral("green.mpg"), QStringLiteral("lime"), 1);
        m_blue = m_clips.solid(QStringLiteral("blue.mpg"), QStringLiteral("blue"), 1);
        // Red then blue, so each restart of the clip shows as blue turning back to red; the 1.2
        // matches the two d=0.6 parts of the graph.
        m_redThenBlue = m_clips.make(QStringLiteral("redblue.mpg"),
                                     QStringLiteral("color=c=red:s=320x240:r=25:d=0.6[a];color=c=blue:s=320x240:r=25:d=0.6[b];"
                                                    "[a][b]concat=n=2:v=1:a=0"),
                                     1.2);
        // The clip maker's own error text explains which clip could not be made.
        QVERIFY2(!m_red.isEmpty() && !m_green.isEmpty() && !m_blue.isEmpty() && !m_redThenBlue.isEmpty(),
                 qPrintable(m_clips.error()));
    }

    void videoStandsAtTheOffsetOverTheBackdrop_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("offset");
        QTest::newRow("1024x768") << QSize(1024, 768) << 150;
        // At 640 x 480 the offset is 0 and the video fills the whole screen.
        QTest::newRow("640x480") << QSize(640, 480) << 0;
    }
    void videoStandsAtTheOffsetOverTheBackdrop()
    {
        QFETCH(QSize, screen);
        QFETCH(int, offset);
        XServer server(screen);
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("BackDropColor"), QStringLiteral("65280")); // green
        QVERIFY(run.start({QStringLiteral("/S")}));
        // Waits for a pixel 2 inside the top-left corner, so the check does not hang on the exact
        // edge pixel.
        QVERIFY2(waitForPixel(server, offset + 2, offset + 2, Red, 15000), "the video did not appear at its place");
        server.saveScreenshot(QStringLiteral("stationary-%1x%2").arg(screen.width()).arg(screen.height()));
        // The form covers the whole screen; the video stands on it.
        QCOMPARE(server.windowGeometry(MainForm), QRect(QPoint(0, 0), screen));
        // Twice the clip's size: 640 x 480 from the offset.
        QVERIFY(near(server.pixel(offset + 639, offset + 479), Red, ScreenTolerance));
        // With offset 0 no backdrop is visible anywhere, so these checks apply only to the larger
        // screen.
        if (offset > 0) {
            // Just outside the video to the top-left, to the right (642 is 2 past its 640 width)
            // and below it (482 is 2 past its 480 height).
            QVERIFY(near(server.pixel(offset - 2, offset - 2), Green, ScreenTolerance));
            QVERIFY(near(server.pixel(offset + 642, offset + 100), Green, ScreenTolerance));
            QVERIFY(near(server.pixel(offset + 100, offset + 482), Green, ScreenTolerance));
        }
        QVERIFY(run.running());
        // A mouse click must end the screen saver with status 0.
        QVERIFY(server.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY2(run.waitForExit(10000), "a click did not end the screen saver");
        QCOMPARE(run.exitCode(), 0);
    }

    // Desktops that scale: KDE and GNOME set Xft.dpi 120 for 125 %, and a
    // user may set Qt's own factor. The screen is still 1280 x 1024 device
    // pixels, a size the stationary screen knows.
    void scaledDesktopKeepsDevicePixels_data()
    {
        QTest::addColumn<QString>("scaleFactor");
        QTest::addColumn<QString>("resources");
        // Plain strings fill the QString columns; an empty value means the row does not use that
        // way of scaling.
        QTest::newRow("QT_SCALE_FACTOR 1.25") << "1.25" << "";
        QTest::newRow("Xft.dpi 120") << "" << "Xft.dpi: 120";
    }
    void scaledDesktopKeepsDevicePixels()
    {
        QFETCH(QString, scaleFactor);
        QFETCH(QString, resources);
        XServer server(QSize(1280, 1024));
        QVERIFY(server.start());
        // Loaded before the program starts, so its toolkit reads the DPI resource at start-up.
        if (!resources.isEmpty())
            QVERIFY2(server.loadResources(resources), "xrdb did not load the resources");
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.setSetting(QStringLiteral("BackDropColor"), QStringLiteral("65280")); // green
        if (!scaleFactor.isEmpty())
            run.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY2(server.waitForWindow(MainForm, 15000), "no stationary screen on a scaled desktop");
        // Geometry in device pixels, not the 1024 x 819 that a factor of 1.25 would give in
        // logical pixels.
        QCOMPARE(server.windowGeometry(server.findWindow(MainForm)), QRect(0, 0, 1280, 1024));
        // The video at the offset for 1280 x 1024, twice the clip's size.
        const int offset = 338;
        QVERIFY2(waitForPixel(server, offset + 2, offset + 2, Red, 15000), "the video did not appear at its place");
        server.saveScreenshot(QStringLiteral("stationary-scaled-") + (scaleFactor.isEmpty() ? QStringLiteral("xft") : scaleFactor));
        QVERIFY(near(server.pixel(offset + 637, offset + 477), Red));
        QVERIFY(near(server.pixel(offset - 2, offset - 2), Green));
        QVERIFY(near(server.pixel(offset + 642, offset + 100), Green));
        QVERIFY(near(server.pixel(offset + 100, offset + 482), Green));
        // The backdrop reaches the screen's far corner, so no scaled-down form leaves a strip
        // uncovered.
        QVERIFY(near(server.pixel(1279, 1023), Green));
        // A key press ends the screen saver here, where the other test uses a click.
        QVERIFY(server.xdotool({QStringLiteral("key"), QStringLiteral("a")}));
        QVERIFY2(run.waitForExit(10000), "a key did not end the screen saver");
        QCOMPARE(run.exitCode(), 0);
    }

    void gradientAfterOneInterval()
    {
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("1"));
        run.setSetting(QStringLiteral("FireGradInterval"), QStringLiteral("1500"));
        // The white backdrop, which the gradient is expected to replace.
        run.setSetting(QStringLiteral("BackDropColor"), QStringLiteral("16777215"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        // 152 is the 150 offset used for 1024 x 768 in the test above, plus 2.
        QVERIFY(waitForPixel(server, 152, 152, Red, 15000));
        // Black (not the white backdrop) until the first interval has passed.
        QVERIFY(near(server.pixel(1000, 2), Black, 8));
        // Either probe leaving black counts as the gradient having arrived: (1000, 2) lies at the
        // top edge and (1000, 300) beside the video.
        QTRY_VERIFY_WITH_TIMEOUT(!near(server.pixel(1000, 2), Black, 8) || !near(server.pixel(1000, 300), Black, 8), 6000);
        // A short pause lets the first gradient frame finish painting before the capture.
        QThread::msleep(100);
        const QImage first = server.screenshot();
        server.saveScreenshot(QStringLiteral("stationary-gradient"));
        // Bands of 13 rows at 768 pixels, each 4 lower per channel than the one above.
        const QRgb top = first.pixel(1000, 1);
        for (int band = 1; band < 40; ++band) {
            // Samples the middle row of each band: for example band 10 is row 136, and with a
            // start channel of 200 it expects 160, within 1.
            const QRgb c = first.pixel(1000, band * 13 + 6);
            // Clamped at 0, so a channel darker than 4 per band reaches black and stays there.
            const auto expect = [band](int start) { return std::max(start - 4 * band, 0); };
            QVERIFY2(std::abs(qRed(c) - expect(qRed(top))) <= 1 && std::abs(qGreen(c) - expect(qGreen(top))) <= 1
                         && std::abs(qBlue(c) - expect(qBlue(top))) <= 1,
                     qPrintable(QStringLiteral("band %1").arg(band)));
        }
        // The gradient spans the whole width, beside and under the video.
        QCOMPARE(first.pixel(0, 200), first.pixel(1023, 200));
        // A new start colour each interval.
        QTRY_VERIFY_WITH_TIMEOUT(server.pixel(1000, 1) != top, 6000);
        // The program would otherwise keep running after the test.
        run.kill();
    }

    void singleClipStartsAgainAtItsEnd()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("VideoFile"), m_redThenBlue);
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        // The second red proves that the single clip started again at its end, with no gradient or
        // other clip in between.
        QCOMPARE(clipsSeen(server, 4, 12000), QStringList({"red", "blue", "red", "blue"}));
        QVERIFY(run.running());
    }

    void playlistPlaysEntriesOneTwoZero()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("PlaySingleFile"), QStringLiteral("False"));
        run.setSetting(QStringLiteral("VideoFile"), m_red); // stored, so the list starts at entry 1
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.writePlaylist({m_red, m_green, m_blue});
        QVERIFY(run.start({QStringLiteral("/S")}));
        // Green, blue, red, green are entries 1, 2, 0, 1 of the written list.
        QCOMPARE(clipsSeen(server, 4, 15000), QStringList({"green", "blue", "red", "green"}));
    }

    // A clip whose name holds the byte e9 (written under a Latin-1 locale),
    // listed in the playlist file by its bytes: it plays.
    void playlistEntryWhoseNameIsNotUtf8Plays()
    {
        // The byte e9 is appended to raw bytes, not passed through a QString, so the name is
        // exactly those bytes.
        const QByteArray clip = QFile::encodeName(m_clips.folder()) + "/rouge\xe9.mpg";
        // A hard link gives the red clip a second name without copying it; link returns 0 on
        // success.
        QCOMPARE(::link(QFile::encodeName(m_red).constData(), clip.constData()), 0);
        // Qt's own removal of the folder cannot see this name.
        const auto remove = qScopeGuard([&] { ::unlink(clip.constData()); });
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("PlaySingleFile"), QStringLiteral("False"));
        // VideoFile names nothing that exists, so red can come only from the playlist entry.
        run.setSetting(QStringLiteral("VideoFile"), QStringLiteral("/nowhere/first.mpg"));
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        const QString folder = run.dataHome() + QStringLiteral("/quorlix");
        QVERIFY(QDir().mkpath(folder));
        // Written by hand rather than through writePlaylist, so the entry holds the raw bytes of
        // the name.
        QFile playlist(folder + QStringLiteral("/quorlix10150.ini"));
        QVERIFY(playlist.open(QIODevice::WriteOnly));
        // Lines end in CR LF, and the entry number is padded with blanks.
        QVERIFY(playlist.write("1000\r\n 1 \r\n" + clip + "\r\n") > 0);
        playlist.close();
        QVERIFY(run.start({QStringLiteral("/S")}));
        // The centre of the 640 x 480 screen.
        QVERIFY2(waitForPixel(server, 320, 240, Red, 15000), "the clip did not play");
        run.kill();
    }

    void missingPlaylistEntryStaysBlackUntilInput()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("PlaySingleFile"), QStringLiteral("False"));
        run.setSetting(QStringLiteral("VideoFile"), QStringLiteral("/nowhere/first.mpg"));
        run.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        run.writePlaylist({QStringLiteral("/nowhere/a.mpg"), QStringLiteral("/nowhere/b.mpg")});
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY(server.waitForWindow(MainForm, 15000));
        // Gives the program time to have shown a frame if it were going to.
        QThread::msleep(800);
        // With every playlist entry missing, the centre stays black.
        QVERIFY(near(server.pixel(320, 240), Black, 8));
        QVERIFY(run.running());
        QVERIFY(server.xdotool({QStringLiteral("key"), QStringLiteral("x")}));
        QVERIFY2(run.waitForExit(10000), "a key did not end the black screen");
        QCOMPARE(run.exitCode(), 0);
    }

    void noVideoShowsTheMessageAndEnds_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("stationary") << false;
        QTest::newRow("full screen") << true;
    }
    void noVideoShowsTheMessageAndEnds()
    {
        QFETCH(bool, fullScreen);
        XServer server(QSize(1024, 768));
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        if (fullScreen)
            run.setSetting(QStringLiteral("AbsoluteFullScreenDisplayMode"), QStringLiteral("True"));
        // An empty VideoFile leaves nothing to play.
        run.setSetting(QStringLiteral("VideoFile"), QString());
        QVERIFY(run.start({QStringLiteral("/S")}));
        const QString title = QStringLiteral("Quorlix Software Video Screensaver");
        QVERIFY2(server.waitForWindow(title, 15000), "no message box");
        // The message waits for the user.
        QThread::msleep(1500);
        server.saveScreenshot(fullScreen ? QStringLiteral("fullscreen-no-video") : QStringLiteral("stationary-no-video"));
        // After 1.5 seconds the message is still there: it waits for the user rather than closing
        // by itself.
        QVERIFY2(server.findWindow(title), "the message went away by itself");
        QVERIFY(run.running());
        // The stationary form is never opened while the message is up.
        QVERIFY(!server.findWindow(MainForm));
        QVERIFY(server.keyInto(title, QStringLiteral("Return")));
        QVERIFY(run.waitForExit(10000));
        QCOMPARE(run.exitCode(), 0);
    }

    void settingThatDoesNotConvertStopsTheScreen()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        stationary(run);
        run.setSetting(QStringLiteral("VideoFile"), m_red);
        // "abc" does not convert to a number, so reading the settings fails.
        run.setSetting(QStringLiteral("MouseSensitivity"), QStringLiteral("abc"));
        QVERIFY(run.start({QStringLiteral("/S")}));
        const QString title = QStringLiteral("SCRNSAVE:Quorlix Video Screensaver");
        QVERIFY2(server.waitForWindow(title, 15000), "no error box");
        QVERIFY(server.keyInto(title, QStringLiteral("Return")));
        QVERIFY(run.waitForExit(10000));
        QVERIFY(run.exitCode() != 0);
        // Failing left this setting unwritten.
        QVERIFY(!run.hasSetting(QStringLiteral("SystemSoundMutePreference")));
    }

    // A path typed into the settings file with an editor plays as typed,
    // ";" and blank included, and the person's comment stays.
    void videoFileTypedByHandPlays()
    {
        // The name holds ";" and a blank; in INI text ";" can start a comment, so the path must
        // still be read whole.
        const QString clip = m_clips.solid(QStringLiteral("Tom; Jerry.mpg"), QStringLiteral("blue"), 2);
        QVERIFY2(!clip.isEmpty(), qPrintable(m_clips.error()));
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun run(server);
        // Starts with a comment line of the person's own, which must survive the run.
        const QByteArray text = "; typed by hand\n"
                                "[" + settings::Section.toUtf8() + "]\n"
                                "SmallMovingFramesMode=False\n"
                                "VideoFile=" + clip.toUtf8() + "\n"
                                "GradOn=0\n";
        // Written as raw text, not through setSetting, so the file holds exactly these bytes.
        run.writeSettingsText(text);
        QVERIFY(run.start({QStringLiteral("/S")}));
        QVERIFY2(waitForPixel(server, 320, 240, Blue, 15000), "the clip named by hand did not play");
        server.saveScreenshot(QStringLiteral("stationary-hand-typed-path"));
        QVERIFY(server.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        // The program has ended before its settings text is read, so everything it stored is in
        // the file.
        QVERIFY(run.waitForExit(10000));
        QCOMPARE(run.exitCode(), 0);
        // What the run stored came after the lines it found.
        QVERIFY2(run.settingsText().startsWith(text), run.settingsText().constData());
    }

    void secondStartEndsAndTheFirstGoesOn()
    {
        XServer server(QSize(640, 480));
        QVERIFY(server.start());
        ProgramRun first(server);
        stationary(first);
        first.setSetting(QStringLiteral("VideoFile"), m_red);
        first.setSetting(QStringLiteral("GradOn"), QStringLiteral("0"));
        QVERIFY(first.start({QStringLiteral("/S")}));
        QVERIFY(waitForPixel(server, 320, 240, Red, 15000));
        ProgramRun second(server);
        stationary(second);
        // Green here, so anything the second start painted would show at the centre.
        second.setSetting(QStringLiteral("VideoFile"), m_green);
        // The lower-case switch, which must behave the same as /S.
        QVERIFY(second.start({QStringLiteral("/s")}));
        QVERIFY2(second.waitForExit(10000), "the second start did not end");
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(first.running());
        // The centre is still red: the second start painted nothing over the first.
        QVERIFY(near(server.pixel(320, 240), Red, ScreenTolerance));
    }
};

QTEST_GUILESS_MAIN(TestE2eStationary)
#include "tst_e2e_stationary.moc"
