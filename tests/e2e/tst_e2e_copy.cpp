/*
 * End-to-end tests of two copy utilities. Each test starts the real program under Xvfb with an
 * environment variable naming the form to open, drives it with xdotool keys and pointer moves,
 * then checks the copied files byte for byte and the settings the program stored. Points inside
 * the program's window are not hard-coded: a twin of the same form is built in this process on the
 * offscreen platform, and its control positions are added to the real window's top-left corner.
 * Both tests share the cd and hd folders made in initTestCase, and dragAndDropCopy empties hd
 * before it starts.
 */
#include "copy/frmcopyfile.h"
#include "copy/frmdrag.h"
#include "e2eharness.h"
#include "platform/dirlistbox.h"
#include "platform/filelistbox.h"
#include "platform/forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace e2e;

namespace {

const QString CopyFileTitle = QStringLiteral("Standard Video File Copy Utility");
const QString DragTitle = QStringLiteral("'DRAG-N-DROP' MPEG VIDEO - CD ROM to HARD DRIVE - FILE COPY UTILITY");
const QString CopyingTitle = QStringLiteral("Copying File ...");

// Seeded with the size, so the same size always gives the same bytes. Only whole 32-bit words are
// filled: for 20 MiB + 77 (20971597 bytes) that is 5242899 words, and the last byte stays as
// allocated. The comparisons still hold because the same buffer is both written and compared.
QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(size).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An unreadable or missing file reads as empty, so a QTRY comparison keeps waiting until the copy
// appears.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// xdotool takes coordinates as decimal text.
QString point(int v)
{
    return QString::number(v);
}

} // namespace

// The copy utilities as a user meets them: opened by start-up for tests,
// driven with the real pointer and keys, their results on the disk and in
// the settings. Places inside a window come from the same form built here,
// offscreen, as this build lays it out.
class TestE2eCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<XServer>(QSize(1024, 768));
        QVERIFY2(m_server->start(), "Xvfb did not start");
        QVERIFY(m_files.isValid() && m_twinHome.isValid());
        // These folders serve only the twins built in this process; each ProgramRun gives the
        // program folders of its own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_twinHome.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_twinHome.filePath("data")));
        forms::quitWhenNoneLoaded(false);
        m_cd = m_files.filePath("cd");
        m_hd = m_files.filePath("hd");
        QVERIFY(QDir().mkpath(m_cd) && QDir().mkpath(m_hd));
    }

    void cleanupTestCase() { m_server.reset(); }

    // The odd size, 77 bytes past 20 MiB, checks that a copy does not stop at a block boundary.
    void stepByStepCopy()
    {
        const QByteArray bytes = randomBytes(20 * 1024 * 1024 + 77);
        QVERIFY(writeFile(m_cd + "/clip.mpg", bytes));
        ProgramRun run(*m_server);
        run.setEnvironment("QUORLIX_OPEN_FORM", "frmCopyFile");
        QVERIFY(run.start({"/C"}));
        QVERIFY2(m_server->waitForWindow(CopyFileTitle, 15000), "the window did not open");
        const unsigned long window = m_server->findWindow(CopyFileTitle);
        // Gives the window time to paint before the screenshot.
        QThread::msleep(300);
        m_server->saveScreenshot("copy-frmCopyFile");
        // With --sync, xdotool waits until the focus has actually moved, so the access key reaches
        // this window and not the previous one.
        QVERIFY(m_server->xdotool({"windowfocus", "--sync", QString::number(window)}));

        // Step 1 by its access key; the path typed into the dialog.
        QVERIFY(m_server->xdotool({"key", "alt+b"}));
        QVERIFY2(m_server->waitForWindow("Browse for MPEG video file to copy...", 10000), "no file dialog");
        QThread::msleep(300);
        // Types the full path into the file dialog, 5 ms between keys.
        QVERIFY(m_server->xdotool({"type", "--delay", "5", m_cd + "/clip.mpg"}));
        QVERIFY(m_server->xdotool({"key", "Return"}));
        QVERIFY(m_server->waitForNoWindow("Browse for MPEG video file to copy...", 10000));

        // Step 2 the same way.
        QVERIFY(m_server->xdotool({"windowfocus", "--sync", QString::number(window)}));
        QVERIFY(m_server->xdotool({"key", "alt+w"}));
        QVERIFY2(m_server->waitForWindow("Browse for destination...", 10000), "no folder dialog");
        QThread::msleep(300);
        QVERIFY(m_server->xdotool({"type", "--delay", "5", m_hd}));
        QVERIFY(m_server->xdotool({"key", "Return"}));
        QVERIFY(m_server->waitForNoWindow("Browse for destination...", 10000));

        // Step 3 with the pointer, then step 4's box and step 5.
        frmCopyFile twin;
        // The twin is used only for layout: the click goes where its "Copy" control sits.
        QVERIFY(clickAt(window, &twin, "Copy"));
        // The copy may take a while, so this polls for up to 30 s until the destination has the
        // full size.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(m_hd + "/clip.mpg").size(), bytes.size(), 30000);
        QThread::msleep(300);
        auto *box = forms::control<QCheckBox>(&twin, "chkDefaultMovie");
        // Clicks 8 pixels in from the check box's left edge, at half its height, which is where
        // its box is drawn.
        QVERIFY(clickAt(window, &twin, "chkDefaultMovie", QPoint(8, box->height() / 2)));
        m_server->saveScreenshot("copy-frmCopyFile-copied");
        QVERIFY(clickAt(window, &twin, "cmdFinished"));

        // With no launcher in this build, the program ends with the window.
        QVERIFY2(run.waitForExit(15000), "the program did not end");
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(readFile(m_hd + "/clip.mpg") == bytes);
        QCOMPARE(run.setting("VideoFile"), m_hd + "/clip.mpg");
        QCOMPARE(run.setting("AlreadyInstalledOnce", "installed"), QStringLiteral("False"));
        // Hidden files are listed too, so no temporary or partial file may be left beside the
        // copy.
        QCOMPARE(QDir(m_hd).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.mpg"});
    }

    void dragAndDropCopy()
    {
        QDir(m_hd).removeRecursively();
        QVERIFY(QDir().mkpath(m_hd));
        QVERIFY(writeFile(m_cd + "/clip.mpg", randomBytes(3 * 1024 * 1024)));
        // A long one, to see the wait window.
        QFile sparse(m_cd + "/long.mpg");
        // Resizing an empty file makes it 256 MiB without writing the data, so it is quick to
        // create. Copying it still takes long enough for the "Copying File ..." window to show.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(256LL * 1024 * 1024));
        sparse.close();
        // The source lists open where the program starts.
        QVERIFY(QDir::setCurrent(m_cd));

        ProgramRun run(*m_server);
        run.setEnvironment("QUORLIX_OPEN_FORM", "frmDrag");
        run.setSetting("PathToLastDirectoryFormDrag", m_hd);
        QVERIFY(run.start({"/C"}));
        QVERIFY2(m_server->waitForWindow(DragTitle, 15000), "the window did not open");
        const unsigned long window = m_server->findWindow(DragTitle);
        QThread::msleep(300);
        m_server->saveScreenshot("copy-frmDrag");

        frmDrag twin;
        // Shown so that the list item rectangles used below have a real layout.
        twin.show();
        auto *source = forms::control<FileListBox>(&twin, "filistFileListBox1");
        auto *folder = forms::control<DirListBox>(&twin, "dirlistDirectoryList2");
        // The twin's lists must match the program's: item 0 and item 1 are found by position, so a
        // different order would drag the wrong file.
        QCOMPARE(source->path(), m_cd);
        QCOMPARE(source->list(0), QStringLiteral("clip.mpg"));
        QCOMPARE(source->list(1), QStringLiteral("long.mpg"));

        // Press on the file, move with the button held, let go over the folder.
        QVERIFY(dragFromTo(window, source, source->visualItemRect(source->item(0)).center(), folder->viewport(),
                           folder->viewport()->rect().center()));
        QTRY_COMPARE_WITH_TIMEOUT(readFile(m_hd + "/clip.mpg"), readFile(m_cd + "/clip.mpg"), 15000);

        QVERIFY(dragFromTo(window, source, source->visualItemRect(source->item(1)).center(), folder->viewport(),
                           folder->viewport()->rect().center()));
        QVERIFY2(m_server->waitForWindow(CopyingTitle, 10000), "no wait window during the copy");
        m_server->saveScreenshot("copy-frmCopying");
        // The 256 MiB copy may take up to a minute.
        QVERIFY2(m_server->waitForNoWindow(CopyingTitle, 60000), "the wait window stayed");
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(m_hd + "/long.mpg").size(), 256LL * 1024 * 1024, 10000);
        QThread::msleep(300);
        m_server->saveScreenshot("copy-frmDrag-copied");

        QVERIFY(m_server->xdotool({"windowfocus", "--sync", QString::number(window)}));
        QVERIFY(m_server->xdotool({"key", "alt+c"}));
        QVERIFY2(run.waitForExit(15000), "the program did not end");
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.setting("PathToLastDirectoryFormDrag"), m_hd);
        // After both drags this holds the path of the last file copied, not the folder.
        QCOMPARE(run.setting("PathToLastDirectory"), m_hd + "/long.mpg");
        QCOMPARE(QDir(m_hd).entryList(QDir::Files | QDir::Hidden), (QStringList{"clip.mpg", "long.mpg"}));
    }

private:
    // Clicks a control of the program's window where the twin form has it.
    bool clickAt(unsigned long window, QWidget *twin, const char *name, std::optional<QPoint> at = {})
    {
        // Screen point is the window's top-left plus the control's place in the twin plus `at`.
        // Example: window at (100,50), control at (20,30) and 80x24, so the default centre is
        // (39,11), giving a click at (159,91).
        auto *control = forms::control<QWidget>(twin, name);
        const QPoint inside = at.value_or(control->rect().center());
        const QPoint p = m_server->windowGeometry(window).topLeft() + control->mapTo(twin, inside);
        return m_server->xdotool({"mousemove", "--sync", point(p.x()), point(p.y())})
            && m_server->xdotool({"click", "1"});
    }

    // Presses at the start point, moves in ten steps 40 ms apart, waits 200 ms, then releases.
    // This way the program sees pointer motion with the button held, not a jump.
    bool dragFromTo(unsigned long window, QWidget *from, QPoint fromAt, QWidget *to, QPoint toAt)
    {
        const QPoint origin = m_server->windowGeometry(window).topLeft();
        const QWidget *form = from->window();
        const QPoint start = origin + from->mapTo(form, fromAt);
        const QPoint end = origin + to->mapTo(form, toAt);
        if (!m_server->xdotool({"mousemove", "--sync", point(start.x()), point(start.y())})
            || !m_server->xdotool({"mousedown", "1"}))
            return false;
        for (int step = 1; step <= 10; ++step) {
            // Step k lies k tenths of the way along. For a start of (100,100) and an end of
            // (300,200), step 3 is (160,130).
            const QPoint p = start + (end - start) * step / 10;
            QThread::msleep(40);
            if (!m_server->xdotool({"mousemove", point(p.x()), point(p.y())}))
                return false;
        }
        // The pause before release lets the program register the hover over the target first.
        QThread::msleep(200);
        return m_server->xdotool({"mouseup", "1"});
    }

    std::unique_ptr<XServer> m_server;
    QTemporaryDir m_files;
    QTemporaryDir m_twinHome;
    QString m_cd;
    QString m_hd;
};

// The platform must be set before QApplication is made, so the twins are laid out without a
// display of their own.
int main(int argc, char *argv[])
{
    // The twins are laid out offscreen, at the Xvfb's DPI.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestE2eCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_copy.moc"
