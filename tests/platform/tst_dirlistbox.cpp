/*
 * Checks DirListBox, a list widget that shows the open folder's parents, the folder itself and its
 * visible subfolders, against a fresh temporary tree that init builds for each test. The tests
 * drive it through setPath, refresh, openDrive, the mouse and the keyboard, and watch its change
 * signal with QSignalSpy. change fires once for each real change of the open folder, and not when
 * the same folder is set again or an open fails. A failed open throws a RuntimeError, which
 * openCode turns into its error number, and leaves the open folder as it was. Removed and added
 * folders are picked up both on refresh and without being asked.
 */
#include "platform/core/runtimeerror.h"
#include "platform/dirlistbox.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestDirListBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showsParentsOpenFolderAndSubfolders();
    void rootFolder();
    void changeOnEveryChangeOfTheOpenFolder();
    void missingFolderIsPathNotFound();
    void clickHighlightsDoubleClickOpens();
    void enterOpensTheHighlightedEntry();
    void linksToFoldersAreListedAndOpen();
    void removedFolderFallsBackToNearestParent();
    void removedFolderNoticedWithoutAsking();
    void drives();

private:
    QStringList entryTexts(const DirListBox &box) const;
    int rowOf(const DirListBox &box, const QString &text) const;
    int openCode(const std::function<void()> &step) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

void TestDirListBox::init()
{
    // Each test gets a new temporary folder, and replacing the old one deletes it, so removals and
    // links made by one test never reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = m_dir->path();
    // top gets folders in mixed case and order plus a hidden one, a deep chain for the removal
    // tests, a link to other and a plain file.
    for (const char *folder : {"top/b", "top/A", "top/c/deep/deeper", "top/.hidden", "other"})
        QVERIFY(QDir(m_root).mkpath(QLatin1String(folder)));
    QVERIFY(QFile::link(m_root + QStringLiteral("/other"), m_root + QStringLiteral("/top/link")));
    QFile file(m_root + QStringLiteral("/top/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList TestDirListBox::entryTexts(const DirListBox &box) const
{
    QStringList out;
    for (int row = 0; row < box.count(); ++row)
        out.append(box.item(row)->text());
    return out;
}

int TestDirListBox::rowOf(const DirListBox &box, const QString &text) const
{
    const QList<QListWidgetItem *> found = box.findItems(text, Qt::MatchExactly);
    // Gives -1 when the text is missing or appears more than once, so a test never acts on an
    // ambiguous row.
    return found.size() == 1 ? box.row(found.first()) : -1;
}

// Runs step and gives the number of any RuntimeError it threw, or 0 when it threw none.
int TestDirListBox::openCode(const std::function<void()> &step) const
{
    try {
        step();
    } catch (const rt::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

void TestDirListBox::showsParentsOpenFolderAndSubfolders()
{
    DirListBox box;
    // The trailing slash is not kept in path().
    box.setPath(m_root + QStringLiteral("/top/"));
    const QString top = m_root + QStringLiteral("/top");
    QCOMPARE(box.path(), top);

    QStringList expected{QStringLiteral("/")};
    // Each component of the temporary path is its own entry below "/", written without a leading
    // slash.
    expected += m_root.mid(1).split(u'/');
    // Subfolders follow the open folder in case-insensitive order, so A comes before b.
    expected += QStringList{"top", "A", "b", "c", "link"};
    // Hidden folders and files are not listed; a link to a folder is.
    QCOMPARE(entryTexts(box), expected);

    // subfolderPath counts only the subfolders, not the parent rows, and gives an empty string
    // past the end.
    QCOMPARE(box.subfolderCount(), 4);
    QCOMPARE(box.subfolderPath(0), top + QStringLiteral("/A"));
    QCOMPARE(box.subfolderPath(2), top + QStringLiteral("/c"));
    QCOMPARE(box.subfolderPath(3), top + QStringLiteral("/link"));
    QCOMPARE(box.subfolderPath(4), QString());
    // The open folder is the highlighted entry.
    QCOMPARE(box.currentRow(), rowOf(box, QStringLiteral("top")));
    QCOMPARE(box.highlightedPath(), top);
}

void TestDirListBox::rootFolder()
{
    DirListBox box;
    box.setPath(QStringLiteral("/"));
    QCOMPARE(box.path(), QStringLiteral("/"));
    QCOMPARE(box.item(0)->text(), QStringLiteral("/"));
    QVERIFY(box.subfolderCount() > 0);
    // At the root, the only row that is not a subfolder is "/" itself.
    QCOMPARE(box.count(), box.subfolderCount() + 1);
    for (int k = 0; k < box.subfolderCount(); ++k) {
        QVERIFY(box.subfolderPath(k).startsWith(u'/'));
        // Subfolders of / are joined without doubling the separator.
        QVERIFY(!box.subfolderPath(k).startsWith(QStringLiteral("//")));
    }
}

void TestDirListBox::changeOnEveryChangeOfTheOpenFolder()
{
    DirListBox box;
    box.setPath(m_root);
    QSignalSpy changes(&box, &DirListBox::change);
    box.setPath(m_root + QStringLiteral("/top"));
    QCOMPARE(changes.count(), 1);
    box.setPath(m_root + QStringLiteral("/top"));
    QCOMPARE(changes.count(), 1); // the same folder is no change
    box.setPath(m_root + QStringLiteral("/top/c/deep"));
    QCOMPARE(changes.count(), 2);
}

void TestDirListBox::missingFolderIsPathNotFound()
{
    DirListBox box;
    box.setPath(m_root);
    QSignalSpy changes(&box, &DirListBox::change);
    // A missing folder, a plain file and an empty path all raise path not found.
    QCOMPARE(openCode([&] { box.setPath(m_root + QStringLiteral("/nothing")); }), int(rt::ErrPathNotFound));
    QCOMPARE(openCode([&] { box.setPath(m_root + QStringLiteral("/top/file")); }), int(rt::ErrPathNotFound));
    QCOMPARE(openCode([&] { box.setPath(QString()); }), int(rt::ErrPathNotFound));
    QCOMPARE(box.path(), m_root);
    QCOMPARE(changes.count(), 0);
}

void TestDirListBox::clickHighlightsDoubleClickOpens()
{
    DirListBox box;
    // Sized so the rows are on screen and visualItemRect gives points that can be clicked.
    box.resize(300, 400);
    box.setPath(m_root + QStringLiteral("/top"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changes(&box, &DirListBox::change);

    const QPoint b = box.visualItemRect(box.item(rowOf(box, QStringLiteral("b")))).center();
    // A single click only highlights: the open folder and the change count stay as they were.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, b);
    QCOMPARE(box.path(), m_root + QStringLiteral("/top"));
    QCOMPARE(box.highlightedPath(), m_root + QStringLiteral("/top/b"));
    QCOMPARE(changes.count(), 0);

    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, b);
    QCOMPARE(box.path(), m_root + QStringLiteral("/top/b"));
    QCOMPARE(changes.count(), 1);

    // A parent above the open folder opens the same way.
    const QPoint parent = box.visualItemRect(box.item(rowOf(box, QStringLiteral("top")))).center();
    // A real double-click: a click, then the second press arrives as a double-click.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, parent);
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, parent);
    QCOMPARE(box.path(), m_root + QStringLiteral("/top"));
    QCOMPARE(changes.count(), 2);
}

void TestDirListBox::enterOpensTheHighlightedEntry()
{
    DirListBox box;
    box.setPath(m_root + QStringLiteral("/top"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Down from the highlighted open folder moves to the first subfolder, A.
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.highlightedPath(), m_root + QStringLiteral("/top/A"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.path(), m_root + QStringLiteral("/top/A"));
    // Opening the entry that is already open changes nothing.
    box.openHighlighted();
    QCOMPARE(box.path(), m_root + QStringLiteral("/top/A"));
}

// A folder such as ~/Videos may be a link to another disk: it is listed and
// opens by double-click, and the list keeps the path through the link.
void TestDirListBox::linksToFoldersAreListedAndOpen()
{
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("disk/Films/Summer")));
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("home")));
    QVERIFY(QFile::link(m_root + QStringLiteral("/disk/Films"), m_root + QStringLiteral("/home/Videos")));
    // Links that lead to no folder are not folders.
    QVERIFY(QFile::link(m_root + QStringLiteral("/nowhere"), m_root + QStringLiteral("/home/Broken")));
    // Neither the broken link nor the link to a file counts, which leaves Videos as the only
    // subfolder.
    QVERIFY(QFile::link(m_root + QStringLiteral("/top/file"), m_root + QStringLiteral("/home/ToAFile")));

    DirListBox box;
    box.resize(300, 400);
    box.setPath(m_root + QStringLiteral("/home"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.subfolderCount(), 1);
    const QString videos = m_root + QStringLiteral("/home/Videos");
    QCOMPARE(box.subfolderPath(0), videos);

    QSignalSpy changes(&box, &DirListBox::change);
    const int row = rowOf(box, QStringLiteral("Videos"));
    QVERIFY(row >= 0);
    const QPoint entry = box.visualItemRect(box.item(row)).center();
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, entry);
    // The path stays under home/Videos rather than turning into the link's target under disk.
    QCOMPARE(box.path(), videos);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(box.subfolderCount(), 1);
    QCOMPARE(box.subfolderPath(0), videos + QStringLiteral("/Summer"));
    // The open row shows the link's own name.
    QCOMPARE(box.item(box.currentRow())->text(), QStringLiteral("Videos"));
}

void TestDirListBox::removedFolderFallsBackToNearestParent()
{
    DirListBox box;
    box.setPath(m_root + QStringLiteral("/top/c/deep/deeper"));
    QSignalSpy changes(&box, &DirListBox::change);
    QVERIFY(QDir(m_root + QStringLiteral("/top/c")).removeRecursively());
    // refresh climbs to the nearest parent that still exists; c and everything below it are gone,
    // so top opens with A, b and link left.
    box.refresh();
    QCOMPARE(box.path(), m_root + QStringLiteral("/top"));
    // Checked as at least one, leaving open whether each step of the climb emits change.
    QVERIFY(changes.count() >= 1);
    QCOMPARE(box.subfolderCount(), 3);
}

void TestDirListBox::removedFolderNoticedWithoutAsking()
{
    DirListBox box;
    box.setPath(m_root + QStringLiteral("/top/c/deep"));
    QSignalSpy changes(&box, &DirListBox::change);
    QVERIFY(QDir(m_root + QStringLiteral("/top/c/deep")).removeRecursively());
    // QTRY_COMPARE runs the event loop until the box notices the removal on its own; no refresh is
    // called.
    QTRY_COMPARE(box.path(), m_root + QStringLiteral("/top/c"));
    QCOMPARE(changes.count(), 1);

    // A new subfolder shows without being asked for, too.
    QVERIFY(QDir(m_root + QStringLiteral("/top/c")).mkdir(QStringLiteral("new")));
    // A new subfolder updates the listing but, since the open folder is the same, emits no change.
    QTRY_COMPARE(box.subfolderCount(), 1);
    QCOMPARE(changes.count(), 1);
}

void TestDirListBox::drives()
{
    DirListBox box;
    box.setPath(m_root);
    // openDrive accepts the root of a mount and opens it.
    box.openDrive(QStringLiteral("/"));
    QCOMPARE(box.path(), QStringLiteral("/"));
    // A folder that is not the root of a mounted file system, or nothing at
    // all, is a drive that cannot be opened.
    QCOMPARE(openCode([&] { box.openDrive(m_root + QStringLiteral("/top")); }), int(rt::ErrDeviceUnavailable));
    QCOMPARE(openCode([&] { box.openDrive(m_root + QStringLiteral("/none")); }), int(rt::ErrDeviceUnavailable));
    QCOMPARE(openCode([&] { box.openDrive(QString()); }), int(rt::ErrDeviceUnavailable));
    // None of the failed drive opens moved the box away from the root.
    QCOMPARE(box.path(), QStringLiteral("/"));
}

QTEST_MAIN(TestDirListBox)
#include "tst_dirlistbox.moc"
