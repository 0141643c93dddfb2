/*
 * Checks DriveListBox, a list of mounted volumes. mountedVolumes gives each mount root once with /
 * first; displayText shows the mount point followed by the name in brackets when there is one;
 * driveOf picks the longest mount point that contains a path. setVolumes replaces the listing so
 * tests can use a known set, and setDrive and the starting drive resolve through driveOf. change
 * fires only when the chosen drive is different, whether the choice comes from setDrive or from
 * the keyboard.
 */
#include "platform/drivelistbox.h"

#include <QSignalSpy>
#include <QtTest>

class TestDriveListBox : public QObject
{
    Q_OBJECT

private slots:
    void mountedFileSystemsWithRootFirst();
    void showsMountPointAndName();
    void driveOfAPathIsItsLongestMountPoint();
    void changeWhenTheChosenDriveChanges();
};

void TestDriveListBox::mountedFileSystemsWithRootFirst()
{
    const QList<DriveListBox::Volume> volumes = DriveListBox::mountedVolumes();
    QVERIFY(!volumes.isEmpty());
    QCOMPARE(volumes.first().rootPath, QStringLiteral("/"));
    QStringList roots;
    for (const auto &volume : volumes)
        roots.append(volume.rootPath);
    // removeDuplicates gives how many entries it removed, so 0 means each mount root appears once.
    QCOMPARE(roots.removeDuplicates(), 0);

    DriveListBox box;
    QCOMPARE(box.count(), volumes.size());
    QCOMPARE(box.itemText(0), DriveListBox::displayText(volumes.first()));
    // It starts at the drive of the current folder.
    QCOMPARE(box.drive(), box.driveOf(QDir::currentPath()));
}

void TestDriveListBox::showsMountPointAndName()
{
    // Two blanks separate the mount point from the bracketed name; an empty name drops the
    // brackets.
    QCOMPARE(DriveListBox::displayText({QStringLiteral("/media/disc"), QStringLiteral("HOLIDAY")}),
             QStringLiteral("/media/disc  [HOLIDAY]"));
    QCOMPARE(DriveListBox::displayText({QStringLiteral("/"), QString()}), QStringLiteral("/"));
}

void TestDriveListBox::driveOfAPathIsItsLongestMountPoint()
{
    DriveListBox box;
    box.setVolumes({{"/", "root"}, {"/home", "home"}, {"/home/u/disc", "disc"}});
    QCOMPARE(box.driveOf(QStringLiteral("/home/u/Videos")), QStringLiteral("/home"));
    QCOMPARE(box.driveOf(QStringLiteral("/home/u/disc/a")), QStringLiteral("/home/u/disc"));
    // Matching works on whole path components: /home/u/discs is not under /home/u/disc, and
    // /homework is not under /home.
    QCOMPARE(box.driveOf(QStringLiteral("/home/u/discs")), QStringLiteral("/home"));
    QCOMPARE(box.driveOf(QStringLiteral("/homework")), QStringLiteral("/"));
    // A path equal to a mount point belongs to that mount.
    QCOMPARE(box.driveOf(QStringLiteral("/home")), QStringLiteral("/home"));
    box.setDrive(QStringLiteral("/home/u/disc/x/y"));
    QCOMPARE(box.drive(), QStringLiteral("/home/u/disc"));
}

void TestDriveListBox::changeWhenTheChosenDriveChanges()
{
    DriveListBox box;
    box.setVolumes({{"/", "root"}, {"/media/a", "a"}});
    QCOMPARE(box.drive(), QStringLiteral("/"));
    QSignalSpy changes(&box, &DriveListBox::change);

    box.setDrive(QStringLiteral("/media/a/clips"));
    QCOMPARE(changes.count(), 1);
    box.setDrive(QStringLiteral("/media/a"));
    QCOMPARE(changes.count(), 1); // the same drive is no change

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    // Up from /media/a moves to /, the entry listed before it.
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.drive(), QStringLiteral("/"));
    QCOMPARE(changes.count(), 2);

    // A new listing keeps the chosen drive without raising a change.
    box.setVolumes({{"/media/b", "b"}, {"/", "root"}});
    // / stays chosen even though it moved from first place to second.
    QCOMPARE(box.drive(), QStringLiteral("/"));
    QCOMPARE(changes.count(), 2);
}

QTEST_MAIN(TestDriveListBox)
#include "tst_drivelistbox.moc"
