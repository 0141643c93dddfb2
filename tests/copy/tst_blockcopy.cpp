/*
 * Tests the block copier copyInBlocks and the path helpers ExtractName and joinPath. Before each
 * test, init creates a fresh temporary folder. Each test writes a source from seeded random bytes,
 * runs the copy, and checks the outcome's status, byte count and error number, then lists the
 * folder to make sure no stray file is left. The optional callback gets each block's size, the
 * running and total byte counts, and a percent; returning false stops the copy. The
 * read-only-folder test starts this same binary again as another user, and the child branch in
 * main does that copy.
 */
#include "copy/blockcopy.h"
#include "copytestsupport.h"
#include "platform/core/runtimeerror.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace copylogic;

using namespace copytest;

namespace {

// A test binary started with this variable copies its two arguments and
// prints the outcome; the read-only test runs it as another user.
constexpr const char *ChildVariable = "QUORLIX_BLOCKCOPY_CHILD";

} // namespace

// QTest runs each private slot as a test case; a slot named X_data supplies the rows that slot X
// fetches with QFETCH.
class TestBlockCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void extractName_data();
    void extractName();
    void joinPath_data();
    void joinPath();

    void blocksAndPercents_data();
    void blocksAndPercents();
    void largeFileByteForByte();
    void emptySourceGivesEmptyFile();
    void replacesExistingFileWhole();
    void replacedFileKeepsItsPermissions();
    void copyOntoItselfIsRefused_data();
    void copyOntoItselfIsRefused();
    void failuresNameTheirError_data();
    void failuresNameTheirError();
    void stoppedCopyLeavesNothing();
    void fullDiskLeavesOldFileAndNoPartialCopy();
    void readOnlyFileSystemLeavesNothing();
    void folderTheUserCannotWriteLeavesNothing();

private:
    // Replaced in init, so every test starts in an empty folder; destroying the previous
    // QTemporaryDir removes that folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Absolute path of a name inside the current test's folder; it needs init to have run, because
    // m_dir starts out null.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestBlockCopy::init()
{
    // Assigning the new pointer destroys the previous test's folder before this test uses the new
    // one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestBlockCopy::extractName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/media/cdrom/video/clip.mpg" << "clip.mpg";
    QTest::newRow("root file") << "/clip.mpg" << "clip.mpg";
    // With no slash there is no folder part, and the expected result is an empty name, not the
    // whole string.
    QTest::newRow("no separator") << "clip.mpg" << "";
    QTest::newRow("ends in separator") << "/media/cdrom/" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks and dots kept") << "/a b/c.d/my clip.v1.mpg" << "my clip.v1.mpg";
    // Only the forward slash separates, so the backslash stays in the name.
    QTest::newRow("backslash is part of a name") << "/a/b\\c.mpg" << "b\\c.mpg";
}

void TestBlockCopy::extractName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ExtractName(path), name);
}

void TestBlockCopy::joinPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("root") << "/" << "clip.mpg" << "/clip.mpg";
    QTest::newRow("folder without separator") << "/home/u/Videos" << "clip.mpg" << "/home/u/Videos/clip.mpg";
    // A trailing separator on the folder is not doubled.
    QTest::newRow("folder with separator") << "/home/u/Videos/" << "clip.mpg" << "/home/u/Videos/clip.mpg";
    // An empty name still gets a separator appended, so the result ends in a slash.
    QTest::newRow("no name") << "/home/u" << "" << "/home/u/";
}

void TestBlockCopy::joinPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QCOMPARE(copylogic::joinPath(folder, name), joined);
}

void TestBlockCopy::blocksAndPercents_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<qint64>>("blocks");
    QTest::addColumn<QList<int>>("percents");
    // 1024/2500 is 40.96% and 2048/2500 is 81.92%, expected as 41 and 82; the 3000-byte row's
    // 34.13 and 68.27 become 35 and 69. Each expected percent is copied*100/total rounded up, so a
    // partly done copy never shows 0.
    QTest::newRow("2500 bytes") << qint64(2500) << QList<qint64>{1024, 1024, 452} << QList<int>{41, 82, 100};
    QTest::newRow("3000 bytes") << qint64(3000) << QList<qint64>{1024, 1024, 952} << QList<int>{35, 69, 100};
    QTest::newRow("one byte") << qint64(1) << QList<qint64>{1} << QList<int>{100};
    QTest::newRow("one block") << qint64(1024) << QList<qint64>{1024} << QList<int>{100};
    // 1024/1025 is 99.9%, which rounds up to 100 before the last byte is copied.
    QTest::newRow("a block and a byte") << qint64(1025) << QList<qint64>{1024, 1} << QList<int>{100, 100};
    QTest::newRow("ten blocks") << qint64(10240) << QList<qint64>(10, 1024)
                                << QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
}

void TestBlockCopy::blocksAndPercents()
{
    QFETCH(qint64, size);
    QFETCH(QList<qint64>, blocks);
    QFETCH(QList<int>, percents);

    const QByteArray bytes = randomBytes(size, 7);
    QVERIFY(writeFile(path("src.mpg"), bytes));
    QList<qint64> seenBlocks;
    QList<int> seenPercents;
    QList<qint64> destinationSizes;
    // The callback runs after each block; returning false stops the copy, and the status check
    // below then fails.
    const CopyOutcome o = copyInBlocks(path("src.mpg"), path("dst.mpg"), [&](const BlockDone &d) {
        seenBlocks << d.blockBytes;
        seenPercents << d.percent;
        // Returns false when the total is wrong or the copied count differs from the sum of the
        // blocks seen so far.
        if (d.total != size || d.copied != std::accumulate(seenBlocks.begin(), seenBlocks.end(), qint64(0)))
            return false;
        // Nothing shows under the destination's name until the copy is whole.
        destinationSizes << (QFile::exists(path("dst.mpg")) ? QFileInfo(path("dst.mpg")).size() : -1);
        // After the checks pass, the copy goes on.
        return true;
    });
    QCOMPARE(o.status, CopyStatus::Copied);
    QCOMPARE(o.bytes, size);
    QCOMPARE(seenBlocks, blocks);
    QCOMPARE(seenPercents, percents);
    // Each callback recorded -1, meaning the destination name did not exist at any block.
    QCOMPARE(destinationSizes, QList<qint64>(blocks.size(), -1));
    QCOMPARE(readFile(path("dst.mpg")), bytes);
    // Only the two named files remain, so the copy leaves no working file behind.
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"dst.mpg", "src.mpg"}));
}

void TestBlockCopy::largeFileByteForByte()
{
    // 16 MiB plus 12345 bytes: 16384 full blocks and a final partial block of 57 bytes.
    const qint64 size = 16 * 1024 * 1024 + 12345;
    const QByteArray bytes = randomBytes(size, 99);
    QVERIFY(writeFile(path("big.mpg"), bytes));
    qint64 calls = 0;
    int lastPercent = -1;
    bool risingPercent = true;
    const CopyOutcome o = copyInBlocks(path("big.mpg"), path("copy.mpg"), [&](const BlockDone &d) {
        ++calls;
        // Once any percent falls below the one before it, this stays false.
        risingPercent = risingPercent && d.percent >= lastPercent;
        lastPercent = d.percent;
        return true;
    });
    QCOMPARE(o.status, CopyStatus::Copied);
    QCOMPARE(o.bytes, size);
    // Rounding up to whole blocks gives 16384 + 13 = 16397 callbacks.
    QCOMPARE(calls, (size + 1023) / 1024);
    QVERIFY(risingPercent);
    QCOMPARE(lastPercent, 100);
    QCOMPARE(QFileInfo(path("copy.mpg")).size(), size);
    QVERIFY(readFile(path("copy.mpg")) == bytes);
}

void TestBlockCopy::emptySourceGivesEmptyFile()
{
    QVERIFY(writeFile(path("empty.mpg"), QByteArray()));
    int blocks = 0;
    const CopyOutcome o = copyInBlocks(path("empty.mpg"), path("copy.mpg"), [&](const BlockDone &) {
        ++blocks;
        return true;
    });
    QCOMPARE(o.status, CopyStatus::Copied);
    QCOMPARE(o.bytes, qint64(0));
    // An empty source produces no callback, yet the destination is still created as an empty file.
    QCOMPARE(blocks, 0);
    QVERIFY(QFileInfo(path("copy.mpg")).isFile());
    QCOMPARE(QFileInfo(path("copy.mpg")).size(), qint64(0));
}

void TestBlockCopy::replacesExistingFileWhole()
{
    const QByteArray bytes = randomBytes(5000, 3);
    QVERIFY(writeFile(path("src.mpg"), bytes));
    // The old destination is 90000 bytes, far more than the new 5000, so any leftover tail of the
    // old file would show in the byte comparison.
    QVERIFY(writeFile(path("dst.mpg"), randomBytes(90000, 4)));
    QList<QByteArray> oldWhileCopying;
    const QByteArray old = readFile(path("dst.mpg"));
    const CopyOutcome o = copyInBlocks(path("src.mpg"), path("dst.mpg"), [&](const BlockDone &) {
        oldWhileCopying << readFile(path("dst.mpg"));
        return true;
    });
    QCOMPARE(o.status, CopyStatus::Copied);
    // 5000 bytes makes five blocks (4 × 1024 + 904). At each of the five callbacks the destination
    // still read as the whole old file, so the replacement happens only at the end.
    QCOMPARE(oldWhileCopying, QList<QByteArray>(5, old));
    QCOMPARE(readFile(path("dst.mpg")), bytes);
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"dst.mpg", "src.mpg"}));
}

void TestBlockCopy::replacedFileKeepsItsPermissions()
{
    QVERIFY(writeFile(path("src.mpg"), "new"));
    QVERIFY(writeFile(path("dst.mpg"), "old"));
    // The source is given a different mode from the destination, so the test can tell which mode
    // survives.
    QVERIFY(::chmod(QFile::encodeName(path("src.mpg")).constData(), 0600) == 0);
    QVERIFY(::chmod(QFile::encodeName(path("dst.mpg")).constData(), 0640) == 0);
    QCOMPARE(copyInBlocks(path("src.mpg"), path("dst.mpg")).status, CopyStatus::Copied);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path("dst.mpg")).constData(), &st) == 0);
    // The replaced file keeps its own 0640 and does not take the source's 0600.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(readFile(path("dst.mpg")), QByteArray("new"));
}

void TestBlockCopy::copyOntoItselfIsRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("same path") << "same";
    QTest::newRow("path with a dot folder") << "dot";
    QTest::newRow("symbolic link to it") << "symlink";
    QTest::newRow("hard link to it") << "hardlink";
    QTest::newRow("through a linked folder") << "folderlink";
}

// Five ways of naming the source as the destination; each must be recognised before any block is
// copied.
void TestBlockCopy::copyOntoItselfIsRefused()
{
    QFETCH(QString, how);
    const QByteArray bytes = randomBytes(3000, 5);
    QVERIFY(QDir(m_dir->path()).mkdir("cd"));
    const QString source = path("cd/clip.mpg");
    QVERIFY(writeFile(source, bytes));
    QString destination = source;
    if (how == "dot") {
        // The "." component makes the strings differ while pointing to the same file.
        destination = path("cd/./clip.mpg");
    } else if (how == "symlink") {
        destination = path("link.mpg");
        QVERIFY(QFile::link(source, destination));
    } else if (how == "hardlink") {
        destination = path("hard.mpg");
        // A hard link gives a second name for the same inode, with no link file to follow.
        QVERIFY(::link(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0);
    } else if (how == "folderlink") {
        QVERIFY(QFile::link(path("cd"), path("other")));
        // The file is reached through a symbolic link to its folder, so only the folder part of
        // the path differs.
        destination = path("other/clip.mpg");
    }
    int blocks = 0;
    const CopyOutcome o = copyInBlocks(source, destination, [&](const BlockDone &) {
        ++blocks;
        return true;
    });
    QCOMPARE(o.status, CopyStatus::SameFile);
    // The separate sameFile helper must also treat both names as one file.
    QVERIFY(sameFile(source, destination));
    QCOMPARE(blocks, 0);
    QCOMPARE(readFile(source), bytes);
    // The source folder holds only the original file, so the refused copy created nothing next to
    // it.
    QCOMPARE(entriesOf(path("cd")), QStringList{"clip.mpg"});
}

void TestBlockCopy::failuresNameTheirError_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("errorNumber");
    // Each row expects a specific rt error number for its failure.
    QTest::newRow("missing source") << "none.mpg" << "dst.mpg" << int(rt::ErrFileNotFound);
    QTest::newRow("source is a folder") << "folder" << "dst.mpg" << int(rt::ErrPathFileAccess);
    // The destination's parent folder does not exist.
    QTest::newRow("missing destination folder") << "src.mpg" << "nowhere/dst.mpg" << int(rt::ErrPathNotFound);
    QTest::newRow("destination is a folder") << "src.mpg" << "folder" << int(rt::ErrPathFileAccess);
}

void TestBlockCopy::failuresNameTheirError()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(int, errorNumber);
    QVERIFY(writeFile(path("src.mpg"), randomBytes(4000, 1)));
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    // A snapshot taken before the copy; after the failed copy the folder must match it exactly.
    const QStringList before = entriesOf(m_dir->path());
    const CopyOutcome o = copyInBlocks(path(source), path(destination));
    QCOMPARE(o.status, CopyStatus::Failed);
    QCOMPARE(o.errorNumber, errorNumber);
    QVERIFY(!o.detail.isEmpty());
    QCOMPARE(entriesOf(m_dir->path()), before);
    // When the destination is a folder, nothing is written inside it either.
    QCOMPARE(entriesOf(path("folder")), QStringList());
}

void TestBlockCopy::stoppedCopyLeavesNothing()
{
    // 200 KiB is 200 blocks, so stopping after 100 leaves the copy half done.
    QVERIFY(writeFile(path("src.mpg"), randomBytes(200 * 1024, 8)));
    QVERIFY(writeFile(path("dst.mpg"), "old"));
    int blocks = 0;
    const CopyOutcome o = copyInBlocks(path("src.mpg"), path("dst.mpg"), [&](const BlockDone &) {
        // The test returns true for calls 1 to 99 and false on the 100th.
        return ++blocks < 100;
    });
    QCOMPARE(o.status, CopyStatus::Cancelled);
    // No callback comes after the one that returned false.
    QCOMPARE(blocks, 100);
    // The stopped copy leaves the old destination's content untouched.
    QCOMPARE(readFile(path("dst.mpg")), QByteArray("old"));
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"dst.mpg", "src.mpg"}));
}

void TestBlockCopy::fullDiskLeavesOldFileAndNoPartialCopy()
{
    QVERIFY(QDir(m_dir->path()).mkdir("small"));
    // Mounts a 1 MiB tmpfs over "small" until the end of this test.
    TmpfsMount disk(path("small"), "size=1m");
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    // A 200 KiB file already on the 1 MiB disk. The 3 MiB source cannot fit beside it, and cannot
    // fit even in its place.
    const QByteArray old = randomBytes(200 * 1024, 11);
    QVERIFY(writeFile(path("small/clip.mpg"), old));
    QVERIFY(writeFile(path("src.mpg"), randomBytes(3 * 1024 * 1024, 12)));

    // The same failure is tested once over the existing file and once under a new name.
    for (const QString &name : {QStringLiteral("clip.mpg"), QStringLiteral("new.mpg")}) {
        qint64 copied = 0;
        const CopyOutcome o = copyInBlocks(path("src.mpg"), path("small/") + name, [&](const BlockDone &d) {
            copied = d.copied;
            return true;
        });
        QCOMPARE(o.status, CopyStatus::Failed);
        QCOMPARE(o.errorNumber, ErrDiskFull);
        // More than 512 KiB was copied before the failure, so the copy ran out of space partway
        // through rather than failing before the first block.
        QVERIFY2(copied > 512 * 1024, "the disk filled up part way through");
        // The old file is intact and no partial copy remains, on both passes.
        QCOMPARE(readFile(path("small/clip.mpg")), old);
        QCOMPARE(entriesOf(path("small")), QStringList{"clip.mpg"});
    }
}

void TestBlockCopy::readOnlyFileSystemLeavesNothing()
{
    QVERIFY(QDir(m_dir->path()).mkdir("ro"));
    TmpfsMount disk(path("ro"), "size=1m");
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    // The existing file has to be written before the remount, because afterwards nothing can be
    // written.
    QVERIFY(writeFile(path("ro/old.mpg"), "old"));
    QVERIFY(disk.remountReadOnly());
    QVERIFY(writeFile(path("src.mpg"), randomBytes(3000, 2)));
    for (const QString &name : {QStringLiteral("clip.mpg"), QStringLiteral("old.mpg")}) {
        const CopyOutcome o = copyInBlocks(path("src.mpg"), path("ro/") + name);
        QCOMPARE(o.status, CopyStatus::Failed);
        // Both a new name and an existing name give a permission error on a read-only mount.
        QCOMPARE(o.errorNumber, int(rt::ErrPermissionDenied));
        QCOMPARE(entriesOf(path("ro")), QStringList{"old.mpg"});
        QCOMPARE(readFile(path("ro/old.mpg")), QByteArray("old"));
    }
}

void TestBlockCopy::folderTheUserCannotWriteLeavesNothing()
{
    if (::geteuid() != 0)
        QSKIP("runs the copy as the user nobody, which needs root");
    // The user nobody may read the source but not write the folder.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("locked"));
    // The folder can be read and entered but not written, so creating any file in it fails for a
    // user other than root.
    QVERIFY(::chmod(QFile::encodeName(path("locked")).constData(), 0555) == 0);
    QVERIFY(writeFile(path("src.mpg"), randomBytes(3000, 2)));
    QVERIFY(::chmod(QFile::encodeName(path("src.mpg")).constData(), 0644) == 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ChildVariable, "1");
    child.setProcessEnvironment(env);
    // setpriv runs this test binary as nobody, with group nogroup and no extra groups. The added
    // variable sends the child into main's copy branch with the two paths.
    child.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                            QCoreApplication::applicationFilePath(), path("src.mpg"), path("locked/clip.mpg")});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray said = child.readAllStandardOutput().trimmed();
    QCOMPARE(child.exitCode(), 0);
    // The child prints its status word and error number; this is the line expected for a failed
    // copy.
    QCOMPARE(said, QByteArray("failed 70"));
    // The failed child copy left nothing in the locked folder.
    QCOMPARE(entriesOf(path("locked")), QStringList());
}

int main(int argc, char *argv[])
{
    // The child branch runs only with the variable set and exactly two path arguments. It prints
    // the outcome and returns 0 even on failure, so the parent reads the result from the output,
    // not the exit code.
    if (qEnvironmentVariableIsSet(ChildVariable) && argc == 3) {
        const CopyOutcome o = copyInBlocks(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        std::printf("%s %d\n", o.status == CopyStatus::Failed ? "failed" : "not failed", o.errorNumber);
        return 0;
    }
    // Without the variable, the binary runs the test cases as usual.
    QCoreApplication app(argc, argv);
    TestBlockCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_blockcopy.moc"
