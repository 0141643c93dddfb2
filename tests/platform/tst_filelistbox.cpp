/*
 * Tests FileListBox against a new temporary folder that init fills with matching and non-matching
 * files, a folder, links, a pipe and a name with a line break. Each test builds its own box, sets
 * a pattern and a path in some order, and reads the listing back through listCount and list, so
 * init decides what each listing should hold. The selection tests use mouse clicks, keys and
 * setListIndex, and count click signals with a QSignalSpy to check that only a change of selection
 * emits. Further tests cover a refused pattern, a folder that cannot be read, and refresh after a
 * file is added.
 */
#include "platform/core/runtimeerror.h"
#include "platform/filelistbox.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestFileListBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listsOrdinaryMatchingFilesInNameOrder();
    void patternChangesTheListing();
    void refusedPatternKeepsTheOldOne();
    void folderThatCannotBeReadShowsEmpty();
    void clickOnEveryNewSelection();
    void newFolderClearsTheSelection();
    void refreshShowsNewFiles();

private:
    QStringList names(const FileListBox &box) const;
    void touch(const QString &name);

    // A new folder for each test, because init runs before every test function; replacing the
    // pointer destroys the previous QTemporaryDir, which removes that folder and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileListBox::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The names differ in case and extension so the tests can check case-insensitive matching and
    // order; d.txt and .hidden.mpg must stay out of the video listing.
    for (const char *name : {"b.mpg", "A.AVI", "c.mpeg", "d.txt", ".hidden.mpg", "e.wmv"})
        touch(QLatin1String(name));
    // A folder whose name matches *.mpg, so the listing has to leave it out because of its kind,
    // not its name.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.mpg")));
    // A working link to b.mpg, which the listing is expected to show.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("b.mpg")), m_dir->filePath(QStringLiteral("link.mpg"))));
    // A link whose target does not exist, which matches the pattern but must not be listed.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("none")), m_dir->filePath(QStringLiteral("broken.mpg"))));
    // mkfifo returns 0 on success; the pipe matches *.mpg but is expected to be left out.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("pipe.mpg"))).constData(), 0600), 0);
    touch(QStringLiteral("line\nbreak.mpg"));
}

// Creates an empty file, which is closed when the QFile goes out of scope. A failed QVERIFY here
// returns only from this helper, so the test is marked failed but its caller carries on.
void TestFileListBox::touch(const QString &name)
{
    QFile file(m_dir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Builds the list through the public list(k) accessor rather than the widget's items, so the tests
// check what callers of list see.
QStringList TestFileListBox::names(const FileListBox &box) const
{
    QStringList out;
    for (int k = 0; k < box.listCount(); ++k)
        out.append(box.list(k));
    return out;
}

void TestFileListBox::listsOrdinaryMatchingFilesInNameOrder()
{
    FileListBox box;
    box.setPattern(QStringLiteral("*.mpv;*.mpg;*.avi;*.mpe;*.vid;*.wmv;*.mpeg"));
    // The path is given with a trailing slash, and path() is expected to return it without one.
    box.setPath(m_dir->path() + QStringLiteral("/"));
    QCOMPARE(box.path(), m_dir->path());
    // Not listed: hidden files, folders, pipes, broken links, other
    // extensions and names that cannot stand on one line.
    QCOMPARE(names(box), (QStringList{"A.AVI", "b.mpg", "c.mpeg", "e.wmv", "link.mpg"}));
    // Indexes just past the end and below zero both give an empty string instead of failing.
    QCOMPARE(box.list(box.listCount()), QString());
    QCOMPARE(box.list(-1), QString());
}

void TestFileListBox::patternChangesTheListing()
{
    FileListBox box;
    box.setPath(m_dir->path());
    // Setting the pattern after the path relists the folder; "*.TXT" matches d.txt because case is
    // ignored.
    box.setPattern(QStringLiteral("*.TXT"));
    QCOMPARE(names(box), QStringList{"d.txt"});
    // ? stands for exactly one character, so only b.mpg fits; link.mpg has four characters before
    // the dot.
    box.setPattern(QStringLiteral("?.mpg"));
    QCOMPARE(names(box), QStringList{"b.mpg"});
}

void TestFileListBox::refusedPatternKeepsTheOldOne()
{
    FileListBox box;
    box.setPath(m_dir->path());
    box.setPattern(QStringLiteral("*.wmv"));
    // error stays 0 if nothing is thrown, so the comparison below fails in that case.
    int error = 0;
    try {
        // A slash in a pattern is refused; the checks below show that both the old pattern and the
        // old listing survive.
        box.setPattern(QStringLiteral("*.wmv/"));
    } catch (const rt::RuntimeError &e) {
        error = e.number();
    }
    QCOMPARE(error, int(rt::ErrInvalidPropertyValue));
    QCOMPARE(box.pattern(), QStringLiteral("*.wmv"));
    QCOMPARE(names(box), QStringList{"e.wmv"});
}

void TestFileListBox::folderThatCannotBeReadShowsEmpty()
{
    FileListBox box;
    // A folder that does not exist gives an empty listing rather than an exception.
    box.setPath(m_dir->path() + QStringLiteral("/no/such/folder"));
    QCOMPARE(box.listCount(), 0);

    const QString locked = m_dir->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    // The folder holds a matching file before it is locked, so an empty listing shows that it
    // could not be read, not that it was empty.
    QFile(locked + QStringLiteral("/x.mpg")).open(QIODevice::WriteOnly);
    // Empty permissions take away the rights to read and search the folder.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // Gives the owner its rights back when the test ends, even after a failed check, so the
    // temporary folder can be removed.
    auto restore = qScopeGuard([&] { QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });
    // A process that can still list the folder, for example one with administrator rights, cannot
    // show the empty case, so the test is skipped.
    if (QDir(locked).entryList(QDir::Files).size() > 0)
        QSKIP("running with the right to read any folder");
    box.setPath(locked);
    QCOMPARE(box.listCount(), 0);
}

void TestFileListBox::clickOnEveryNewSelection()
{
    FileListBox box;
    box.setPattern(QStringLiteral("*.mpg;*.avi"));
    box.setPath(m_dir->path());
    // The box has to be shown and exposed so that visualItemRect gives real positions for the
    // mouse clicks.
    box.resize(200, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The spy is created after setup, so it counts only the selections made from here on.
    QSignalSpy clicks(&box, &FileListBox::click);
    QCOMPARE(box.fileName(), QString());
    // With nothing selected, fileName is empty and listIndex is -1.
    QCOMPARE(box.listIndex(), -1);

    // Clicks the centre of a row inside the viewport, which is the widget that receives the list's
    // mouse events.
    auto clickRow = [&](int row) {
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(row)).center());
    };
    // With *.mpg;*.avi the rows are A.AVI, b.mpg and link.mpg, so row 1 is b.mpg.
    clickRow(1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(box.fileName(), QStringLiteral("b.mpg"));
    clickRow(1); // the same file again is no new selection
    QCOMPARE(clicks.count(), 1);
    clickRow(0);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(box.fileName(), QStringLiteral("A.AVI"));

    // Down moves the selection from row 0 to row 1, and a change made with the keyboard emits
    // click as well.
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(box.fileName(), QStringLiteral("b.mpg"));

    // A selection made in code also emits click.
    box.setListIndex(2);
    QCOMPARE(clicks.count(), 4);
    QCOMPARE(box.fileName(), QStringLiteral("link.mpg"));
    QCOMPARE(box.listIndex(), 2);
}

void TestFileListBox::newFolderClearsTheSelection()
{
    FileListBox box;
    box.setPath(m_dir->path());
    QSignalSpy clicks(&box, &FileListBox::click);
    box.setListIndex(0);
    QCOMPARE(clicks.count(), 1);
    // Setting the same path again builds a new listing and drops the selection.
    box.setPath(m_dir->path());
    QCOMPARE(box.fileName(), QString());
    // Selecting the same row after the new listing is a new selection.
    box.setListIndex(0);
    QCOMPARE(clicks.count(), 2);
}

void TestFileListBox::refreshShowsNewFiles()
{
    FileListBox box;
    box.setPattern(QStringLiteral("*.vid"));
    box.setPath(m_dir->path());
    QCOMPARE(box.listCount(), 0);
    touch(QStringLiteral("new.vid"));
    // refresh reads the folder again, so the file made after setPath now appears.
    box.refresh();
    QCOMPARE(names(box), QStringList{"new.vid"});
}

QTEST_MAIN(TestFileListBox)
#include "tst_filelistbox.moc"
