/*
 * Tests SearchWalk on real folder trees built with WalkTree. Recorder plays the part of a search
 * window: its SearchWalk calls back on each folder entered and hands over batches of found paths,
 * which it takes up to room. run points a WalkFolderList at the start folder, sets the patterns
 * and walks, and onFolder lets a test act at each folder, stopping the walk or moving the list
 * elsewhere as a user might. Tests check the order of results, how the walk ended, and the counts
 * of unreadable folders and left-out names.
 */
#include "platform/core/filenamebytes.h"
#include "platform/core/folderentries.h"
#include "playlist/searchwalk.h"
#include "walktree.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString VideoPatterns = QStringLiteral("*.mpg;*.mpv;*.mpeg;*.avi;*.mpe;*.vid;*.wmv");

// A walk as a window runs it, recording what it is given.
struct Recorder
{
    QStringList found;
    QStringList foldersEntered;
    // Large enough never to fill in practice; fullListEndsTheWalk lowers it to make the list fill.
    int room = 1 << 30;
    // Run after each folder is recorded, with the list still pointing at that folder.
    std::function<void(Recorder &)> onFolder;

    // The first hook runs as each folder is entered; the second gets a batch of found paths and
    // returns how many it took, and taking fewer than offered is what ends the walk as ListFull.
    SearchWalk walk{SearchWalk::Hooks{
        [this] { enter(); },
        [this](const QStringList &paths) {
            // E.g. with room 2, none found yet and a batch of 3, two are taken; a later batch
            // finds no room and takes 0.
            const int taken = int(std::min<qsizetype>(paths.size(), room - found.size()));
            found += paths.mid(0, taken);
            return taken;
        },
    }};
    // Points at the list local to run and is set only while run is active; enter dereferences it,
    // so the hooks may fire only during run.
    WalkFolderList *folders = nullptr;

    void enter()
    {
        foldersEntered.append(folders->path());
        if (onFolder)
            onFolder(*this);
    }

    WalkEnd run(const QString &start, const QString &patterns = VideoPatterns)
    {
        // Each run builds a new list for the file system holding the start folder; the pointer is
        // cleared after so no dangling address is kept.
        WalkFolderList list(fileSystemOf(start));
        folders = &list;
        walk.setPattern(FilePattern(patterns));
        const WalkEnd end = walk.run(list, start);
        folders = nullptr;
        return end;
    }
};

} // namespace

class TestSearchWalk : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void rootFolderGetsOneSeparator();
    void stopEndsAtTheNextFolderAndKeepsWhatWasFound();
    void fullListEndsTheWalk();
    void linkLoopsEnd();
    void unreadableFoldersArePassedOverAndCounted();
    void unreadableStartFolder();
    void namesAreKeptAsBytes();
    void namesWithLineBreaksAreLeftOutAndCounted();
    void openingAnotherFolderMovesTheWalk();
};

void TestSearchWalk::order_data()
{
    QTest::addColumn<QList<QByteArray>>("tree");
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("start with A and B: B first, start's own files last")
        << QList<QByteArray>{"a.mpg", "notes.txt", "A/x.mpg", "A/A1/y.mpg", "B/z.mpg", "B/B1/w.avi", "B/B2/v.MPG",
                             "B/B2/readme.txt"}
        << VideoPatterns
        << QList<QByteArray>{"B/B2/v.MPG", "B/B1/w.avi", "B/z.mpg", "A/A1/y.mpg", "A/x.mpg", "a.mpg"};
    QTest::newRow("names in order without regard to case")
        << QList<QByteArray>{"b/1.mpg", "A/2.mpg", "C/3.mpg", "b.mpg", "A.mpg", "c.MPG"} << VideoPatterns
        << QList<QByteArray>{"C/3.mpg", "b/1.mpg", "A/2.mpg", "A.mpg", "b.mpg", "c.MPG"};
    QTest::newRow("hidden names are not walked")
        << QList<QByteArray>{".h/x.mpg", ".x.mpg", "v.mpg", "D/.y.avi"} << VideoPatterns << QList<QByteArray>{"v.mpg"};
    QTest::newRow("every pattern of the list, ? for one character")
        << QList<QByteArray>{"clip1.mpg", "clip10.mpg", "x.avi", "y.wmv"} << QStringLiteral("*.avi;clip?.mpg")
        << QList<QByteArray>{"clip1.mpg", "x.avi"};
    QTest::newRow("deep folders")
        << QList<QByteArray>{"a/b/c/d/e/deep.mpg", "a/b/mid.mpg"} << VideoPatterns
        << QList<QByteArray>{"a/b/c/d/e/deep.mpg", "a/b/mid.mpg"};
    QTest::newRow("links to files are found, links to folders not walked")
        << QList<QByteArray>{"A/x.mpg", "L -> A", "f.mpg -> A/x.mpg", "gone.mpg -> nowhere.mpg"} << VideoPatterns
        << QList<QByteArray>{"A/x.mpg", "f.mpg"};
    QTest::newRow("empty folders") << QList<QByteArray>{"A/", "B/C/"} << VideoPatterns << QList<QByteArray>{};
}

void TestSearchWalk::order()
{
    QFETCH(QList<QByteArray>, tree);
    QFETCH(QString, patterns);
    QFETCH(QList<QByteArray>, expected);

    WalkTree fixture;
    QVERIFY(fixture.isValid());
    for (const QByteArray &entry : tree)
        QVERIFY2(fixture.add(entry), entry.constData());

    Recorder recorder;
    QCOMPARE(recorder.run(fixture.path(), patterns), WalkEnd::Finished);
    QStringList paths;
    for (const QByteArray &entry : expected)
        paths.append(fixture.pathOf(entry));
    QCOMPARE(recorder.found, paths);
    // A readable tree with ordinary names leaves both counts at zero.
    QCOMPARE(recorder.walk.unreadableFolders(), 0);
    QCOMPARE(recorder.walk.leftOutNames(), 0);
}

void TestSearchWalk::rootFolderGetsOneSeparator()
{
    // The walk starts at "/", but each folder below it is swapped for an
    // empty one as it is entered, as a user opening another folder during
    // the walk would, so that only "/" itself is listed.
    WalkTree empty;
    QVERIFY(empty.isValid());

    struct stat rootStat {};
    QCOMPARE(::stat("/", &rootStat), 0);
    QStringList subfolders;
    for (const QString &name : QDir(QStringLiteral("/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        struct stat st {};
        const QByteArray path = "/" + QFile::encodeName(name);
        // The expected folders are those the walk enters: visible, real folders (not links) on the
        // root's own device that can be read and entered.
        if (name.startsWith(u'.') || ::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
            || st.st_dev != rootStat.st_dev || ::access(path.constData(), R_OK | X_OK) != 0)
            continue;
        subfolders.append(name);
    }
    QStringList files;
    for (const QString &name : QDir(QStringLiteral("/")).entryList(QDir::Files))
        files.append(QStringLiteral("/") + name);
    std::sort(files.begin(), files.end(), lessByName);

    Recorder recorder;
    recorder.onFolder = [&](Recorder &r) {
        // Every folder below "/" is swapped for an empty one as it is entered, so only "/" yields
        // files.
        if (r.folders->path() != u"/")
            QVERIFY(r.folders->setPath(empty.path()));
    };
    QCOMPARE(recorder.run(QStringLiteral("/"), QStringLiteral("*")), WalkEnd::Finished);

    sortByName(subfolders);
    QStringList entered{QStringLiteral("/")};
    // The walk enters subfolders in reverse name order, so the sorted list is appended backwards.
    for (auto name = subfolders.crbegin(); name != subfolders.crend(); ++name)
        entered.append(QStringLiteral("/") + *name);
    // Links ("/bin"), other file systems ("/proc") and hidden folders are
    // not entered.
    QCOMPARE(recorder.foldersEntered, entered);
    // Each file is "/" plus its name, with no doubled separator.
    QCOMPARE(recorder.found, files);
}

void TestSearchWalk::stopEndsAtTheNextFolderAndKeepsWhatWasFound()
{
    WalkTree fixture;
    QVERIFY(fixture.isValid());
    for (int a = 0; a < 20; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int f = 0; f < 3; ++f)
                QVERIFY(fixture.add(QStringLiteral("d%1/e%2/v%3.mpg").arg(a).arg(b).arg(f).toUtf8()));
        }
    }
    Recorder whole;
    QCOMPARE(whole.run(fixture.path()), WalkEnd::Finished);
    // 20 × 10 folders with 3 files each give 600 files.
    QCOMPARE(whole.found.size(), 20 * 10 * 3);

    Recorder stopped;
    stopped.onFolder = [](Recorder &r) {
        // Folders entered are the start, 20 d folders and 200 e folders; stopping at the 60th
        // leaves most of them unvisited.
        if (r.foldersEntered.size() == 60)
            r.walk.stop();
    };
    QCOMPARE(stopped.run(fixture.path()), WalkEnd::Stopped);
    // No further folder is entered once stop is called, so exactly 60 are recorded.
    QCOMPARE(stopped.foldersEntered.size(), 60);
    QVERIFY(!stopped.walk.searching());
    QVERIFY(!stopped.found.isEmpty());
    QVERIFY(stopped.found.size() < whole.found.size());
    // What was found before the stop is kept and is the start of the full walk's results.
    QCOMPARE(stopped.found, whole.found.mid(0, stopped.found.size()));
}

void TestSearchWalk::fullListEndsTheWalk()
{
    WalkTree fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.add({"B/1.mpg", "B/2.mpg", "B/3.mpg", "A/4.mpg", "A/5.mpg"}));
    Recorder recorder;
    recorder.room = 2;
    // B is walked first; its batch of three finds room for two, which ends the walk.
    QCOMPARE(recorder.run(fixture.path()), WalkEnd::ListFull);
    QCOMPARE(recorder.found, fixture.pathsOf({"B/1.mpg", "B/2.mpg"}));
    // Folder A is never entered.
    QCOMPARE(recorder.foldersEntered, QStringList({fixture.path(), fixture.pathOf("B")}));
}

void TestSearchWalk::linkLoopsEnd()
{
    WalkTree fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.add({"A/x.mpg", "A/up -> ..", "A/self -> .", "B/C/top -> ../../..", "B/C/y.mpg", "z.mpg"}));
    Recorder recorder;
    recorder.onFolder = [](Recorder &r) {
        // Guards against a looping walk: after 1000 folders the walk would stop and fail the
        // Finished check rather than run forever.
        if (r.foldersEntered.size() > 1000)
            r.walk.stop();
    };
    QCOMPARE(recorder.run(fixture.path()), WalkEnd::Finished);
    // None of the three links leading back up the tree is followed, so each file appears once.
    QCOMPARE(recorder.found, fixture.pathsOf({"B/C/y.mpg", "A/x.mpg", "z.mpg"}));
}

void TestSearchWalk::unreadableFoldersArePassedOverAndCounted()
{
    if (::geteuid() == 0) {
        // Root reads every folder; the walk runs again as a user who cannot.
        WalkTree fixture;
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.add({"A/x.mpg", "B/secret/y.mpg", "B/z.mpg", "C/w.mpg", "D/v.mpg", "last.mpg"}));
        // Run as root, the tree gets a folder no one else may list (B/secret), one only root may
        // use (C) and one that can be listed but not entered (D); the test then runs again as
        // nobody with the tree's path in the environment.
        QVERIFY(fixture.setMode("B/secret", 0));
        QVERIFY(fixture.setMode("C", 0700));
        QVERIFY(fixture.setMode("D", 0644)); // listed, but cannot be entered
        QProcessEnvironment env;
        env.insert(QStringLiteral("QUORLIX_TEST_TREE"), fixture.path());
        QByteArray output;
        const int status = runTestAsNobody(QString::fromLatin1(QTest::currentTestFunction()), env, &output);
        QVERIFY2(status == 0, output.constData());
        // The child's exit status alone is not enough; its output must show this very test passed.
        QVERIFY2(output.contains("PASS   : TestSearchWalk::unreadableFoldersArePassedOverAndCounted()"), output.constData());
        return;
    }
    if (!runsAsNobodyChild())
        QSKIP("needs a tree made by root for this user");

    const QString root = qEnvironmentVariable("QUORLIX_TEST_TREE");
    Recorder recorder;
    QCOMPARE(recorder.run(root), WalkEnd::Finished);
    QCOMPARE(recorder.found, QStringList({root + QStringLiteral("/B/z.mpg"), root + QStringLiteral("/A/x.mpg"),
                                          root + QStringLiteral("/last.mpg")}));
    // B/secret, C and D are the three folders passed over; the files inside them are not found.
    QCOMPARE(recorder.walk.unreadableFolders(), 3);

    // The counts start again with the next walk.
    QCOMPARE(recorder.run(root + QStringLiteral("/A")), WalkEnd::Finished);
    // A second run on a readable folder starts the count again at zero.
    QCOMPARE(recorder.walk.unreadableFolders(), 0);
}

void TestSearchWalk::unreadableStartFolder()
{
    WalkTree fixture;
    QVERIFY(fixture.isValid());
    Recorder recorder;
    // A start folder that does not exist ends as Finished, with nothing entered and the start
    // counted as unreadable.
    QCOMPARE(recorder.run(fixture.pathOf("missing")), WalkEnd::Finished);
    QVERIFY(recorder.found.isEmpty());
    QVERIFY(recorder.foldersEntered.isEmpty());
    QCOMPARE(recorder.walk.unreadableFolders(), 1);
}

void TestSearchWalk::namesAreKeptAsBytes()
{
    WalkTree fixture;
    QVERIFY(fixture.isValid());
    const QList<QByteArray> names{"caf\xe9.mpg", "d\xff\xfe/e.avi", "\xc3\xa9t\xc3\xa9.mpg"};
    for (const QByteArray &name : names)
        QVERIFY(fixture.add(name));

    Recorder recorder;
    QCOMPARE(recorder.run(fixture.path()), WalkEnd::Finished);
    QCOMPARE(recorder.found.size(), 3);
    QSet<QByteArray> bytes;
    for (const QString &path : std::as_const(recorder.found)) {
        // Each found path opens its file.
        struct stat st {};
        // Converting each found path back with encodeFileName must give the exact bytes of the
        // name on disk.
        QVERIFY2(::stat(encodeFileName(path).constData(), &st) == 0, qPrintable(path));
        bytes.insert(encodeFileName(path));
    }
    for (const QByteArray &name : names)
        QVERIFY2(bytes.contains(QFile::encodeName(fixture.path()) + '/' + name), name.constData());
    QCOMPARE(recorder.walk.leftOutNames(), 0);
}

void TestSearchWalk::namesWithLineBreaksAreLeftOutAndCounted()
{
    WalkTree fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.add({"a\nb.mpg", "c\r.avi", "x\ny/in.mpg", "x\ny/notes.txt", "ok.mpg", "skip\n.txt"}));
    Recorder recorder;
    QCOMPARE(recorder.run(fixture.path()), WalkEnd::Finished);
    // Names holding LF or CR are never reported, since a playlist entry is one line.
    QCOMPARE(recorder.found, fixture.pathsOf({"ok.mpg"}));
    // Only names that match count as left out.
    QCOMPARE(recorder.walk.leftOutNames(), 3);
}

void TestSearchWalk::openingAnotherFolderMovesTheWalk()
{
    WalkTree fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.add({"B/b.mpg", "A/a.mpg", "A/A1/a1.mpg", "other/o.mpg", "other/O1/o1.mpg", "top.mpg"}));
    // Entering B, the user opens "other/O1": the walk lists that folder
    // where B's files would have been, then goes back and on with A.
    Recorder recorder;
    recorder.onFolder = [&](Recorder &r) {
        // Only B is swapped; the walk goes on from the folder it was given.
        if (r.folders->path() == fixture.pathOf("B"))
            QVERIFY(r.folders->setPath(fixture.pathOf("other/O1")));
    };
    QCOMPARE(recorder.run(fixture.path()), WalkEnd::Finished);
    // o1.mpg is reported twice and the walk still reaches A and the start folder's own file
    // afterwards; found entries are not de-duplicated.
    QCOMPARE(recorder.found, fixture.pathsOf({"other/O1/o1.mpg", "other/o.mpg", "other/O1/o1.mpg", "A/A1/a1.mpg",
                                              "A/a.mpg", "top.mpg"}));
}

QTEST_GUILESS_MAIN(TestSearchWalk)
#include "tst_searchwalk.moc"
