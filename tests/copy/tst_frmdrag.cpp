/*
 * Drives the drag-and-drop copy window (frmDrag) through Qt Test inside a throwaway sandbox, with
 * a source folder "cd" of test videos and a destination folder "hd". Each test builds a Window
 * helper that owns the form, finds its controls by object name and replays a drag as the
 * enter-then-drop event pair the desktop sends. Message boxes and input boxes are answered and
 * recorded by test helpers instead of waiting for a user. init must run before each test: it makes
 * both folders, sets the working directory the source lists open on, and stores the destination
 * folder the form reopens. cleanup restores the start folder and deletes any copy utility window a
 * test left open.
 */
#include "copy/copyforms.h"
#include "copy/copytexts.h"
#include "copy/frmcopyfile.h"
#include "copy/frmcopying.h"
#include "copy/frmdrag.h"
#include "copytestsupport.h"
#include "support/sandbox.h"
#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/forms.h"
#include "platform/units.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/formcheck.h"
#include "support/modaldialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

using namespace copytest;

namespace {

// Returns the literal "<missing>" when the key is absent, so a test can tell an unset value from
// one stored as an empty string.
QString stored(const settings::Key &key)
{
    return GetSetting(settings::Application, *key.section, key.keyName(), QStringLiteral("<missing>"));
}

// The window as its user meets it.
struct Window
{
    // Held in a QPointer so that, once the form has deleted itself on closing, the destructor
    // deletes a null pointer and does nothing.
    QPointer<frmDrag> form = new frmDrag();

    ~Window() { delete form.data(); }
    template<class T>
    T *control(const char *name) const
    {
        // Each accessor looks the child up again on every call, so it always reflects the live
        // form.
        return forms::control<T>(form, name);
    }
    FileListBox *source() const { return control<FileListBox>("filistFileListBox1"); }
    FileListBox *destinationFiles() const { return control<FileListBox>("filistFileListBox2"); }
    DirListBox *sourceFolder() const { return control<DirListBox>("dirlistDirectoryList1"); }
    DirListBox *destination() const { return control<DirListBox>("dirlistDirectoryList2"); }
    QLabel *trash() const { return control<QLabel>("Image1"); }

    bool show()
    {
        form->show();
        // False means the window was never exposed; every test treats that as a failed
        // precondition.
        return QTest::qWaitForWindowExposed(form.data());
    }
    void selectFile(FileListBox *list, const QString &name) const
    {
        // Selects the last entry whose text equals name; when nothing matches, the selection is
        // left as it was, which dropsThatDoNothing relies on when it passes an empty name.
        for (int k = 0; k < list->listCount(); ++k) {
            if (list->list(k) == name)
                list->setListIndex(k);
        }
    }
    // Drops what a drag from `list` carries on `target`, as the desktop
    // delivers it: enter, move, then the drop if it was accepted.
    bool drop(FileListBox *list, QWidget *target) const
    {
        // The payload comes from the form's own static dragData, so the test carries exactly what
        // a real drag from that list would; the events only borrow it and unique_ptr frees it
        // afterwards.
        std::unique_ptr<QMimeData> data(frmDrag::dragData(list));
        // Aims at the centre of the target, e.g. a 200x100 viewport is hit at (100, 50).
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // A refused enter ends the drag, as the desktop then sends no drop;
        // trashTakesNoDragFromTheSource depends on this false return.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        return true;
    }
    // In a scroll area it is the viewport, not the list itself, that receives drag and drop
    // events.
    bool dropOnFolder(FileListBox *list) const { return drop(list, destination()->viewport()); }
    bool dropOnTrash(FileListBox *list) const { return drop(list, trash()); }
    bool waitForCopy() const
    {
        // Finished when the form reports no copy running and its wait window child is gone;
        // returns at once when no copy was ever started, and gives up after 60 seconds.
        return QTest::qWaitFor([this] { return !form->copying() && !form->findChild<frmCopying *>(); }, 60000);
    }
};

} // namespace

// Qt Test calls init before and cleanup after each slot; each _data slot supplies the rows for the
// slot of the same name.
class TestFrmDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void laidOutAsDesigned();
    void loadOpensTheLastFolders_data();
    void loadOpensTheLastFolders();
    void dropCopiesAnMpg();
    void waitWindowStandsOverTheCopy();
    void dropsThatDoNothing_data();
    void dropsThatDoNothing();
    void refusedDestinations_data();
    void refusedDestinations();
    void fullDiskLeavesOldFileWhole();
    void copyOntoItselfIsRefused();
    void trash_data();
    void trash();
    void trashTakesNoDragFromTheSource();
    void createFolderTwice();
    void cancelledNameBoxMeansTheFolderExists();
    void driveNotReadyGoesBack();
    void waysOfClosing_data();
    void waysOfClosing();

private:
    void makeVideos();

    // Optional so that each test gets a fresh sandbox: emplaced in init and reset in cleanup.
    std::optional<testkit::Sandbox> m_sandbox;
    testkit::MessageBoxRecorder m_boxes;
    // Counts calls to the launcher callback set in initTestCase.
    int m_launcherShown = 0;
    QString m_cd;
    QString m_hd;
    QString m_startFolder;
};

void TestFrmDrag::initTestCase()
{
    // The launcher the form calls on some closes is swapped for a counter, so waysOfClosing can
    // check which closes hand control back.
    copyforms::setLauncher([this] { ++m_launcherShown; });
    m_startFolder = QDir::currentPath();
}

void TestFrmDrag::init()
{
    m_sandbox.emplace();
    QVERIFY(m_sandbox->isValid());
    forms::quitWhenNoneLoaded(false);
    m_boxes.clear();
    m_launcherShown = 0;
    m_cd = m_sandbox->filePath("cd");
    m_hd = m_sandbox->filePath("hd");
    QVERIFY(QDir().mkpath(m_cd) && QDir().mkpath(m_hd));
    makeVideos();
    // The source lists start where the program runs; the destination where it was left.
    QVERIFY(QDir::setCurrent(m_cd));
    // This stored folder is why the destination lists open at m_hd; some tests overwrite it before
    // building the Window.
    settings::writeText(settings::PathToLastDirectoryFormDrag, m_hd);
}

void TestFrmDrag::cleanup()
{
    // Flushes deferred deletions first, so forms closed with deleteLater are already gone before
    // the windows are collected.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The step-by-step utility that the Advanced menu opens.
    QList<QPointer<QWidget>> windows;
    // QPointers turn null if one window's deletion takes another with it, and qDeleteAll then
    // deletes null harmlessly.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmCopyFile *>(w))
            windows << w;
    qDeleteAll(windows);
    // Leaves the sandbox before reset removes it, since init made a sandbox folder the working
    // directory.
    QDir::setCurrent(m_startFolder);
    m_sandbox.reset();
}

void TestFrmDrag::makeVideos()
{
    // clip.mpg and SHOUT.MPG both match the source pattern *.mpg, giving that list two entries;
    // other.avi matches only the destination pattern; kept.avi is the destination's only file
    // before any copy.
    QVERIFY(writeFile(m_cd + "/clip.mpg", randomBytes(5000, 1)));
    QVERIFY(writeFile(m_cd + "/SHOUT.MPG", randomBytes(5000, 2)));
    QVERIFY(writeFile(m_cd + "/other.avi", randomBytes(500, 3)));
    QVERIFY(writeFile(m_hd + "/kept.avi", randomBytes(500, 4)));
}

void TestFrmDrag::laidOutAsDesigned()
{
    Window w;
    QVERIFY(w.show());
    // Compares the live form with its design description and lists each difference; an empty list
    // passes, otherwise the failure message shows every difference.
    const QStringList differences = formcheck::differences(w.form, frmDrag::design());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    // Centred for the size it was drawn at, then grown.
    QCOMPARE(w.form->pos(), rt::centredTopLeft(9120, 5595));
    QCOMPARE(w.trash()->pixmap().size(), QSize(32, 32));
    QCOMPARE(w.source()->pattern(), QStringLiteral("*.mpg"));
    QCOMPARE(w.destinationFiles()->pattern(), QStringLiteral("*.mpv;*.mpg;*.avi;*.mpe;*.vid;*.wmv;*.mpeg"));
    // Showing the form stores "True" here; waysOfClosing checks which closes store "False"
    // instead.
    QCOMPARE(stored(settings::AlreadyInstalledOnce), QStringLiteral("True"));
}

void TestFrmDrag::loadOpensTheLastFolders_data()
{
    QTest::addColumn<QString>("storedFolder"); // "<none>": nothing stored
    QTest::addColumn<QString>("opened");
    QTest::newRow("stored folder") << "<hd>" << "<hd>";
    // With no settings file at all, the destination falls back to the root folder.
    QTest::newRow("nothing stored") << "<none>" << "/";
}

void TestFrmDrag::loadOpensTheLastFolders()
{
    QFETCH(QString, storedFolder);
    QFETCH(QString, opened);
    // Deleting the whole settings file, not just one key, starts the form with nothing stored.
    if (storedFolder == "<none>")
        QVERIFY(QFile::remove(settingsFilePath(settings::Application)));
    else
        settings::writeText(settings::PathToLastDirectoryFormDrag, storedFolder.replace("<hd>", m_hd));
    Window w;
    QVERIFY(w.show());
    QCOMPARE(w.destination()->path(), opened.replace("<hd>", m_hd));
    // The destination file list follows whatever folder the folder list opened.
    QCOMPARE(w.destinationFiles()->path(), w.destination()->path());
    QCOMPARE(w.sourceFolder()->path(), m_cd);
    QCOMPARE(w.source()->path(), m_cd);
    // The file list shows every name the pattern matches; the drop decides.
    QCOMPARE(w.source()->listCount(), 2);
}

void TestFrmDrag::dropCopiesAnMpg()
{
    Window w;
    QVERIFY(w.show());
    w.selectFile(w.source(), "clip.mpg");
    QVERIFY(w.dropOnFolder(w.source()));
    QVERIFY(w.waitForCopy());
    QCOMPARE(texts(m_boxes), QStringList());
    // Compares byte for byte, so a truncated or partial copy fails.
    QCOMPARE(readFile(m_hd + "/clip.mpg"), readFile(m_cd + "/clip.mpg"));
    // Two entries: the new clip.mpg, listed first, and kept.avi.
    QCOMPARE(w.destinationFiles()->listCount(), 2);
    QCOMPARE(w.destinationFiles()->list(0), QStringLiteral("clip.mpg"));
    // The stored value is the full path of the copied file, not just its folder.
    QCOMPARE(stored(settings::PathToLastDirectory), m_hd + "/clip.mpg");
    // An existing file is replaced without a question.
    QVERIFY(writeFile(m_cd + "/clip.mpg", "a newer clip"));
    QVERIFY(w.dropOnFolder(w.source()));
    QVERIFY(w.waitForCopy());
    QCOMPARE(texts(m_boxes), QStringList());
    QCOMPARE(readFile(m_hd + "/clip.mpg"), QByteArray("a newer clip"));
    // The exact listing proves no temporary or backup file was left beside the replaced one.
    QCOMPARE(entriesOf(m_hd), (QStringList{"clip.mpg", "kept.avi"}));
}

void TestFrmDrag::waitWindowStandsOverTheCopy()
{
    // A 64 MiB sparse file keeps the copy running long enough for the wait window to be checked
    // while using little real disk.
    QVERIFY(makeSparseFile(m_cd + "/long.mpg", 64LL * 1024 * 1024));
    Window w;
    QVERIFY(w.show());
    w.source()->refresh();
    w.selectFile(w.source(), "long.mpg");
    QVERIFY(w.dropOnFolder(w.source()));
    // The drop returns at once; the wait window is up and painted.
    auto *waiting = w.form->findChild<frmCopying *>();
    QVERIFY(waiting);
    QVERIFY(waiting->isVisible());
    QCOMPARE(waiting->windowTitle(), QStringLiteral("Copying File ..."));
    // Window-modal blocks input to the drag form only, not to other top-level windows.
    QCOMPARE(waiting->windowModality(), Qt::WindowModal);
    QVERIFY(w.form->copying());
    const QStringList differences = formcheck::differences(waiting, frmCopying::design());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    QVERIFY(w.waitForCopy());
    // The final size shows the whole length arrived after the wait window closed.
    QCOMPARE(QFileInfo(m_hd + "/long.mpg").size(), 64LL * 1024 * 1024);
}

void TestFrmDrag::dropsThatDoNothing_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("selectedOnTheRight");
    QTest::addColumn<bool>("fromTheRight");
    QTest::addColumn<QString>("lastDirectory");
    // The uppercase name is listed but copies nothing; it is the only row that leaves the key
    // present and empty rather than "<missing>".
    QTest::newRow("name ending in MPG") << "SHOUT.MPG" << "" << false << "";
    // A destination file with the same name selected on the right stops the drop without any
    // question.
    QTest::newRow("same name selected on the right") << "clip.mpg" << "clip.mpg" << false << "<missing>";
    // A drag out of the destination list dropped back onto its own folder.
    QTest::newRow("from the destination list") << "clip.mpg" << "kept.avi" << true << "<missing>";
}

void TestFrmDrag::dropsThatDoNothing()
{
    QFETCH(QString, sourceName);
    QFETCH(QString, selectedOnTheRight);
    QFETCH(bool, fromTheRight);
    QFETCH(QString, lastDirectory);
    // Gives the destination clip.mpg known contents, so any copy would show up as changed bytes.
    QVERIFY(writeFile(m_hd + "/clip.mpg", "right"));
    Window w;
    QVERIFY(w.show());
    w.selectFile(w.source(), sourceName);
    w.selectFile(w.destinationFiles(), selectedOnTheRight);
    const QStringList before = entriesOf(m_hd);
    QVERIFY(w.dropOnFolder(fromTheRight ? w.destinationFiles() : w.source()));
    QVERIFY(w.waitForCopy());
    // None of these drops shows a box of any kind.
    QCOMPARE(texts(m_boxes), QStringList());
    QCOMPARE(entriesOf(m_hd), before);
    QCOMPARE(readFile(m_hd + "/clip.mpg"), QByteArray("right"));
    // A drop that passes the name test still records the last copy made here: none.
    QCOMPARE(stored(settings::PathToLastDirectory), lastDirectory);
}

void TestFrmDrag::refusedDestinations_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only file system") << "readonly";
    QTest::newRow("folder gone since it was listed") << "gone";
}

void TestFrmDrag::refusedDestinations()
{
    QFETCH(QString, how);
    const QString target = m_hd + "/target";
    QVERIFY(QDir().mkpath(target));
    std::unique_ptr<TmpfsMount> disk;
    if (how == "readonly") {
        // A 1 MiB tmpfs mounted over target and then remounted read-only gives a folder that
        // exists but refuses every write.
        disk = std::make_unique<TmpfsMount>(target, "size=1m");
        if (!disk->mounted())
            QSKIP("mounting a tmpfs needs root");
        QVERIFY(disk->remountReadOnly());
    }
    settings::writeText(settings::PathToLastDirectoryFormDrag, target);
    Window w;
    QVERIFY(w.show());
    // The list must hold target before the drop, so the "gone" row tests a path the list still
    // shows.
    QCOMPARE(w.destination()->path(), target);
    if (how == "gone") {
        // Only the listing knows it; the file system no longer has it.
        QVERIFY(QDir(target).removeRecursively());
    }
    w.selectFile(w.source(), "clip.mpg");
    QVERIFY(w.dropOnFolder(w.source()));
    QVERIFY(w.waitForCopy());
    // Both ways of refusing give the same information box.
    QCOMPARE(texts(m_boxes), QStringList{"Unable to copy file to this drive or folder. Please choose another destination."});
    QCOMPARE(m_boxes.boxes().constFirst().style, int(rt::MsgBoxInformation));
    QCOMPARE(m_boxes.boxes().constFirst().title, QStringLiteral("Quorlix Software Video Screensaver"));
    // A refused copy records no last path.
    QCOMPARE(stored(settings::PathToLastDirectory), QStringLiteral("<missing>"));
    if (how == "readonly")
        QCOMPARE(entriesOf(target), QStringList());
    // In the read-only row the mount point remains; in the "gone" row it was removed, leaving only
    // kept.avi.
    QCOMPARE(entriesOf(m_hd), how == "readonly" ? (QStringList{"kept.avi", "target"}) : QStringList{"kept.avi"});
}

void TestFrmDrag::fullDiskLeavesOldFileWhole()
{
    const QString small = m_hd + "/small";
    QVERIFY(QDir().mkpath(small));
    TmpfsMount disk(small, "size=1m");
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    // A 300 KiB file on the 1 MiB tmpfs leaves about 700 KiB free, less than the 3 MiB
    // replacement, so the copy has to fail part way.
    const QByteArray old = randomBytes(300 * 1024, 5);
    QVERIFY(writeFile(small + "/big.mpg", old));
    QVERIFY(writeFile(m_cd + "/big.mpg", randomBytes(3 * 1024 * 1024, 6)));
    settings::writeText(settings::PathToLastDirectoryFormDrag, small);
    Window w;
    QVERIFY(w.show());
    w.selectFile(w.source(), "big.mpg");
    QVERIFY(w.dropOnFolder(w.source()));
    QVERIFY(w.waitForCopy());
    // The box ends with the system's reason for the failure after a blank line.
    QCOMPARE(texts(m_boxes), QStringList{"Copy Error!, Please try again...\n\nDisk full"});
    // The old file is unchanged and no partial or temporary file sits beside it.
    QCOMPARE(readFile(small + "/big.mpg"), old);
    QCOMPARE(entriesOf(small), QStringList{"big.mpg"});
    QCOMPARE(stored(settings::PathToLastDirectory), QStringLiteral("<missing>"));
}

void TestFrmDrag::copyOntoItselfIsRefused()
{
    // Points the destination at the source folder, so the drop targets the very file being
    // dragged.
    settings::writeText(settings::PathToLastDirectoryFormDrag, m_cd);
    const QByteArray bytes = readFile(m_cd + "/clip.mpg");
    Window w;
    QVERIFY(w.show());
    w.selectFile(w.source(), "clip.mpg");
    QVERIFY(w.dropOnFolder(w.source()));
    QVERIFY(w.waitForCopy());
    QCOMPARE(texts(m_boxes), QStringList{copytexts::SameFileText});
    QCOMPARE(readFile(m_cd + "/clip.mpg"), bytes);
    // The source folder gains no extra entry and the file keeps its bytes.
    QCOMPARE(entriesOf(m_cd), (QStringList{"SHOUT.MPG", "clip.mpg", "other.avi"}));
}

void TestFrmDrag::trash_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("trashed");
    QTest::newRow("mpg, confirmed") << "gone.mpg" << int(rt::MsgBoxYes) << true << true;
    QTest::newRow("mpg, not confirmed") << "gone.mpg" << int(rt::MsgBoxNo) << true << false;
    // Dragging an .avi to the trash asks nothing and removes nothing, whatever answer is queued.
    QTest::newRow("avi") << "kept.avi" << int(rt::MsgBoxYes) << false << false;
}

void TestFrmDrag::trash()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, trashed);
    QVERIFY(writeFile(m_hd + "/gone.mpg", "to the trash"));
    Window w;
    QVERIFY(w.show());
    w.destinationFiles()->refresh();
    w.selectFile(w.destinationFiles(), name);
    // Confirms the selection took, so the drag carries exactly this name.
    QCOMPARE(w.destinationFiles()->fileName(), name);
    // Queues the answer for the next message box only.
    m_boxes.answerNext({rt::MsgBoxResult(answer)});
    QVERIFY(w.dropOnTrash(w.destinationFiles()));
    QCOMPARE(m_boxes.boxes().size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(m_boxes.boxes().constFirst().style, int(rt::MsgBoxYesNo | rt::MsgBoxQuestion));
    QCOMPARE(QFile::exists(m_hd + "/" + name), !trashed);
    // The trash follows the freedesktop.org layout: files/ holds the moved content and info/ a
    // .trashinfo file recording the original path.
    const QString trash = m_sandbox->filePath("data/Trash");
    if (trashed) {
        QCOMPARE(readFile(trash + "/files/" + name), QByteArray("to the trash"));
        QSettings info(trash + "/info/" + name + ".trashinfo", QSettings::IniFormat);
        QCOMPARE(info.value("Trash Info/Path").toString(), m_hd + "/" + name);
        // Once trashed, the name also disappears from the destination list.
        QVERIFY(!w.destinationFiles()->findItems(name, Qt::MatchExactly).size());
    } else {
        QVERIFY(!QFile::exists(trash + "/files/" + name));
    }
}

void TestFrmDrag::trashTakesNoDragFromTheSource()
{
    Window w;
    QVERIFY(w.show());
    w.selectFile(w.source(), "clip.mpg");
    // The trash refuses the drag enter from the source list, so no drop is ever sent and no
    // question is asked.
    QVERIFY(!w.dropOnTrash(w.source()));
    QCOMPARE(texts(m_boxes), QStringList());
    QVERIFY(QFile::exists(m_cd + "/clip.mpg"));
}

void TestFrmDrag::createFolderTwice()
{
    Window w;
    QVERIFY(w.show());
    QString title;
    QString proposed;
    // Arranges for the next input box to be answered with "My Videos" and records that box's title
    // and the text it proposed.
    modaldialogs::typeText("My Videos", &title, &proposed);
    // Command3 is the button that asks for a name and makes the folder in the current destination.
    QTest::mouseClick(w.control<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Quorlix Software Video Screensaver"));
    QCOMPARE(proposed, QStringLiteral("My Videos"));
    QVERIFY(QFileInfo(m_hd + "/My Videos").isDir());
    QCOMPARE(texts(m_boxes), QStringList());
    // The list shows it a moment later and stays at its folder.
    QTRY_VERIFY([&] {
        for (int k = 0; k < w.destination()->subfolderCount(); ++k)
            if (w.destination()->subfolderPath(k) == m_hd + "/My Videos")
                return true;
        return false;
    }());
    QCOMPARE(w.destination()->path(), m_hd);

    // The same name a second time hits the folder made above.
    modaldialogs::typeText("My Videos");
    QTest::mouseClick(w.control<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(texts(m_boxes), QStringList{"The folder already exists. Please choose another folder name or another "
                                           "destination for the folder."});
    QCOMPARE(m_boxes.boxes().constFirst().title, QStringLiteral("Quorlix Software Video Screensaver"));
}

void TestFrmDrag::cancelledNameBoxMeansTheFolderExists()
{
    Window w;
    QVERIFY(w.show());
    const QStringList before = entriesOf(m_hd);
    // Cancels the next input box instead of typing a name.
    modaldialogs::cancel();
    QTest::mouseClick(w.control<QPushButton>("Command3"), Qt::LeftButton);
    // A cancelled box is reported with the same "already exists" message as a duplicate name, and
    // nothing is created.
    QCOMPARE(texts(m_boxes), QStringList{"The folder already exists. Please choose another folder name or another "
                                           "destination for the folder."});
    QCOMPARE(entriesOf(m_hd), before);
}

void TestFrmDrag::driveNotReadyGoesBack()
{
    Window w;
    QVERIFY(w.show());
    auto *drive = w.control<DriveListBox>("drvlstDriveListBox2");
    {
        // Signals are blocked while the volumes and current drive are set, so the form reacts only
        // to the index change below.
        const QSignalBlocker blocker(drive);
        // The second volume points at a sandbox path that is never created.
        drive->setVolumes({{"/", "root"}, {m_sandbox->filePath("not-mounted"), "cdrom"}});
        drive->setDrive(m_hd);
    }
    drive->setCurrentIndex(1);
    QCOMPARE(texts(m_boxes), QStringList{"Drive not ready. Please insert disk in drive."});
    QCOMPARE(m_boxes.boxes().constFirst().style, int(rt::MsgBoxExclamation));
    // The drive box goes back to the root volume that holds m_hd, and the folder list stays where
    // it was.
    QCOMPARE(drive->drive(), QStringLiteral("/"));
    QCOMPARE(w.destination()->path(), m_hd);
}

void TestFrmDrag::waysOfClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("launcher");
    QTest::addColumn<bool>("storesFolder");
    QTest::addColumn<bool>("opensCopyUtility");
    QTest::newRow("Close") << "close" << 1 << true << false;
    QTest::newRow("File, Close") << "menu" << 1 << true << false;
    // Closing from the title bar neither calls the launcher nor stores the folder.
    QTest::newRow("close box") << "closebox" << 0 << false << false;
    // The Advanced menu item closes this form and opens the copy utility instead of the launcher.
    QTest::newRow("Advanced Copy Utility") << "advanced" << 0 << false << true;
}

void TestFrmDrag::waysOfClosing()
{
    QFETCH(QString, how);
    QFETCH(int, launcher);
    QFETCH(bool, storesFolder);
    QFETCH(bool, opensCopyUtility);
    // A subfolder makes the stored value tell whether closing saved the folder: the subfolder if
    // it did, init's m_hd if not.
    QVERIFY(QDir().mkpath(m_hd + "/sub"));
    Window w;
    QVERIFY(w.show());
    w.destination()->setPath(m_hd + "/sub");
    if (how == "close")
        QTest::mouseClick(w.control<QPushButton>("Command1"), Qt::LeftButton);
    else if (how == "menu")
        w.control<QAction>("mnuClose")->trigger();
    else if (how == "advanced")
        w.control<QAction>("mnuAdvancedCopyUtility")->trigger();
    else
        w.form->close();
    // Every way of closing ends with the form deleted, which turns the QPointer null.
    QTRY_VERIFY(w.form.isNull());
    QCOMPARE(m_launcherShown, launcher);
    QCOMPARE(stored(settings::PathToLastDirectoryFormDrag), storesFolder ? m_hd + "/sub" : m_hd);
    bool copyUtilityShown = false;
    // Searches the top-level widgets for a visible copy utility window.
    for (QWidget *top : QApplication::topLevelWidgets())
        copyUtilityShown = copyUtilityShown || (qobject_cast<frmCopyFile *>(top) && top->isVisible());
    QCOMPARE(copyUtilityShown, opensCopyUtility);
    // Only the Advanced close leaves this "True"; every other close stores "False".
    QCOMPARE(stored(settings::AlreadyInstalledOnce), opensCopyUtility ? QStringLiteral("True") : QStringLiteral("False"));
}

QTEST_MAIN(TestFrmDrag)
#include "tst_frmdrag.moc"
