/*
 * Tests the rules for dropping a file onto the destination folder and into the trash, plus
 * createFolder's error numbers and moveToTrash. dropOnFolder takes the destination list's
 * selection, the dragged name, the source folder and name, and the destination folder. It returns
 * whether the name passed the name test and, optionally, the source and destination paths of a
 * copy. trashForDrop gives a path to trash only when its conditions hold. moveToTrash is checked
 * against a trash folder placed in a temporary data home.
 */
#include "copy/droprules.h"
#include "copy/trash.h"
#include "platform/core/runtimeerror.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace copylogic;

class TestDropRules : public QObject
{
    Q_OBJECT

private slots:
    void dropOnFolder_data();
    void dropOnFolder();
    void trashForDrop_data();
    void trashForDrop();
    void createFolderTwice();
    void createFolderWithNoName();
    void trashKeepsTheFileAndItsOrigin();
};

void TestDropRules::dropOnFolder_data()
{
    QTest::addColumn<QString>("selectedInDestination");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("sourceFolder");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("destinationFolder");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("source");      // "" when nothing is copied
    QTest::addColumn<QString>("destination");

    QTest::newRow("plain copy") << "" << "clip.mpg" << "/media/cd/video" << "clip.mpg" << "/home/u/Videos"
                                << true << "/media/cd/video/clip.mpg" << "/home/u/Videos/clip.mpg";
    // A source in the root gets just one separator before the name.
    QTest::newRow("source in the root gets one separator")
        << "" << "clip.mpg" << "/" << "clip.mpg" << "/home/u" << true << "/clip.mpg" << "/home/u/clip.mpg";
    // For a root destination the expected result is "//clip.mpg", unlike joinPath's "/clip.mpg"
    // for the same inputs.
    QTest::newRow("root destination gets a second separator")
        << "" << "clip.mpg" << "/media/cd" << "clip.mpg" << "/" << true << "/media/cd/clip.mpg" << "//clip.mpg";
    QTest::newRow("another file selected on the right") << "other.mpg" << "clip.mpg" << "/cd" << "clip.mpg"
                                                        << "/v" << true << "/cd/clip.mpg" << "/v/clip.mpg";
    // With a file of the same name selected in the destination list, the name test fails and there
    // is no copy.
    QTest::newRow("same name selected on the right") << "clip.mpg" << "clip.mpg" << "/cd" << "clip.mpg" << "/v"
                                                     << false << "" << "";
    QTest::newRow("nothing selected anywhere") << "" << "" << "/cd" << "" << "/v" << false << "" << "";
    // These uppercase, mixed-case and .mpeg names pass the name test but produce no copy. Together
    // with the next row, they show a copy needs a name ending in lowercase "mpg", with or without
    // a dot.
    QTest::newRow("capital MPG") << "" << "CLIP.MPG" << "/cd" << "CLIP.MPG" << "/v" << true << "" << "";
    QTest::newRow("mixed case Mpg") << "" << "clip.Mpg" << "/cd" << "clip.Mpg" << "/v" << true << "" << "";
    QTest::newRow("mpeg") << "" << "clip.mpeg" << "/cd" << "clip.mpeg" << "/v" << true << "" << "";
    QTest::newRow("ends in mpg without a dot") << "" << "clipmpg" << "/cd" << "clipmpg" << "/v" << true
                                               << "/cd/clipmpg" << "/v/clipmpg";
}

void TestDropRules::dropOnFolder()
{
    QFETCH(QString, selectedInDestination);
    QFETCH(QString, dragged);
    QFETCH(QString, sourceFolder);
    QFETCH(QString, sourceName);
    QFETCH(QString, destinationFolder);
    QFETCH(bool, passes);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    const FolderDrop drop = copylogic::dropOnFolder(selectedInDestination, dragged, sourceFolder, sourceName, destinationFolder);
    QCOMPARE(drop.passesNameTest, passes);
    // An empty expected source stands for "no copy", so presence is compared before the paths are.
    QCOMPARE(drop.copy.has_value(), !source.isEmpty());
    if (drop.copy) {
        QCOMPARE(drop.copy->source, source);
        QCOMPARE(drop.copy->destination, destination);
    }
}

void TestDropRules::trashForDrop_data()
{
    QTest::addColumn<bool>("fromDestinationList");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("destination list, mpg") << true << "/v" << "clip.mpg" << "/v/clip.mpg";
    // In the root, the trash path gets one separator and not two.
    QTest::newRow("destination list in the root") << true << "/" << "clip.mpg" << "/clip.mpg";
    // A drop from the source list never goes to the trash.
    QTest::newRow("source list") << false << "/v" << "clip.mpg" << "";
    QTest::newRow("destination list, avi") << true << "/v" << "clip.avi" << "";
    // Only a lowercase .mpg name qualifies, so .avi and .MPG give no path.
    QTest::newRow("destination list, MPG") << true << "/v" << "clip.MPG" << "";
    QTest::newRow("nothing selected") << true << "/v" << "" << "";
}

void TestDropRules::trashForDrop()
{
    QFETCH(bool, fromDestinationList);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, path);
    const auto target = copylogic::trashForDrop(fromDestinationList, folder, name);
    // value_or turns an empty optional into an empty string, so the rows without a trash path
    // compare against "".
    QCOMPARE(target.value_or(QString()), path);
}

void TestDropRules::createFolderTwice()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("My Videos");
    // Returns 0 on success. Making the same folder again gives a path/file access error, and a
    // missing parent gives path not found.
    QCOMPARE(createFolder(folder), 0);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(createFolder(folder), int(rt::ErrPathFileAccess));
    QCOMPARE(createFolder(dir.filePath("missing/My Videos")), int(rt::ErrPathNotFound));
}

void TestDropRules::createFolderWithNoName()
{
    QTemporaryDir dir;
    // A cancelled name box leaves the base folder with a separator after it.
    QCOMPARE(createFolder(dir.path() + "/"), int(rt::ErrPathFileAccess));
    // The failed call created nothing in the base folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestDropRules::trashKeepsTheFileAndItsOrigin()
{
    QTemporaryDir home;
    QTemporaryDir videos;
    // With XDG_DATA_HOME set to a temporary folder, moveToTrash places its Trash there rather than
    // in the user's own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString file = videos.filePath("clip.mpg");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("video bytes");
    }
    const TrashOutcome outcome = moveToTrash(file);
    QVERIFY(outcome.moved);
    QVERIFY(!QFile::exists(file));
    QFile inTrash(outcome.pathInTrash);
    QVERIFY(inTrash.open(QIODevice::ReadOnly));
    QCOMPARE(inTrash.readAll(), QByteArray("video bytes"));
    // Trash/files/<name> beside Trash/info/<name>.trashinfo
    const QFileInfo trashed(outcome.pathInTrash);
    QCOMPARE(trashed.dir().dirName(), QStringLiteral("files"));
    // Following the freedesktop trash layout, the .trashinfo file sits in info, a sibling of
    // files, under the same name plus the suffix.
    const QString info = trashed.dir().filePath("../info/" + trashed.fileName() + ".trashinfo");
    QSettings trashInfo(info, QSettings::IniFormat);
    // The info file records the file's original absolute path and a deletion date.
    QCOMPARE(trashInfo.value("Trash Info/Path").toString(), file);
    QVERIFY(!trashInfo.value("Trash Info/DeletionDate").toString().isEmpty());
    // Once the file has gone to the trash, trashing the same path again fails.
    QVERIFY(!moveToTrash(file).moved);
}

QTEST_GUILESS_MAIN(TestDropRules)
#include "tst_droprules.moc"
