/*
 * Tests PlaylistFile's reading and writing of its file layout: a header line, a count line, then
 * that many entry lines. Reading is checked by writing raw bytes to numbered fixture files in one
 * temporary folder and comparing the header and entries read back, while countFromLine is checked
 * on its own. Writing is checked against exact bytes, by reading back what was written, and by
 * writing back what was read. Further tests cover missing files, failed writes, temporary files
 * left behind, names that are not UTF-8, and the default path inside a Sandbox.
 */
#include "platform/core/filenamebytes.h"
#include "playlist/playlistfile.h"
#include "support/sandbox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestPlaylistFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readsBytes_data();
    void readsBytes();
    void countLine_data();
    void countLine();
    void lineEndSplitAcrossBlocks();

    void missingFileIsEmpty();
    void folderInPlaceOfFileIsEmpty();
    void readsFullList();

    void writesTheFileLayout_data();
    void writesTheFileLayout();
    void saveThenLoadGivesTheSameList();
    void bytesThatAreNotUtf8ComeBackUnchanged_data();
    void bytesThatAreNotUtf8ComeBackUnchanged();
    void entryNamesARealFileWhoseNameIsNotUtf8();
    void failedWriteReportsWhyAndKeepsOldFile();
    void writeLeavesNoTemporaryFile();
    void defaultPathIsInUserDataFolder();

private:
    // Returns an empty path if the file cannot be opened or is written short; callers that check
    // the path fail early instead of reading a half-written fixture.
    QString writeFixture(const QByteArray &bytes);

    QTemporaryDir m_dir;
    // Incremented before use, so the first fixture is fixture1.ini; never reset, because m_dir
    // lives for the whole test case and each call needs a new name.
    int m_fixtures = 0;
};

void TestPlaylistFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestPlaylistFile::writeFixture(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("fixture%1.ini").arg(++m_fixtures));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void TestPlaylistFile::readsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("entries");

    // Blanks around the count and the entries are trimmed, including inside-path blanks kept as
    // they are ("/v/b c.mpg").
    QTest::newRow("two entries, blanks removed")
        << QByteArray("1000\r\n 2 \r\n   /v/a.mpg  \r\n /v/b c.mpg\r\n") << "1000"
        << QStringList{"/v/a.mpg", "/v/b c.mpg"};
    // The count limits the entries: lines after the second are ignored.
    QTest::newRow("more lines than the count")
        << QByteArray("h\r\n 2 \r\n/a\r\n/b\r\n/c\r\n/d\r\n") << "h" << QStringList{"/a", "/b"};
    // A count above the lines present yields only the lines that exist, not empty padding.
    QTest::newRow("fewer lines than the count")
        << QByteArray("h\r\n 5 \r\n/a\r\n/b\r\n") << "h" << QStringList{"/a", "/b"};
    QTest::newRow("empty file") << QByteArray() << "" << QStringList{};
    QTest::newRow("header only, no line end") << QByteArray("1000") << "1000" << QStringList{};
    QTest::newRow("count 0") << QByteArray("1000\r\n 0 \r\n") << "1000" << QStringList{};
    QTest::newRow("empty header") << QByteArray("\r\n 1 \r\n/a.mpg\r\n") << "" << QStringList{"/a.mpg"};
    // A negative count, one beyond the range (see countLine) and one with no number all give no
    // entries.
    QTest::newRow("count -1") << QByteArray("h\r\n-1\r\n/a\r\n") << "h" << QStringList{};
    QTest::newRow("count 40000") << QByteArray("h\r\n 40000 \r\n/a\r\n") << "h" << QStringList{};
    QTest::newRow("count abc") << QByteArray("h\r\nabc\r\n/a\r\n") << "h" << QStringList{};
    // Only the leading number is read, so "  2 entries" counts 2.
    QTest::newRow("count with text after it") << QByteArray("h\r\n  2 entries\r\n/a\r\n/b\r\n/c\r\n") << "h"
                                              << QStringList{"/a", "/b"};
    QTest::newRow("count 1.5 rounds to 2") << QByteArray("h\r\n1.5\r\n/a\r\n/b\r\n/c\r\n") << "h"
                                           << QStringList{"/a", "/b"};
    // Halves round to even: 1.5 and 2.5 both give 2.
    QTest::newRow("count 2.5 rounds to 2") << QByteArray("h\r\n2.5\r\n/a\r\n/b\r\n/c\r\n") << "h"
                                           << QStringList{"/a", "/b"};
    // 32767.5 rounds to even, giving 32768, which is out of range, so the count is 0.
    QTest::newRow("count 32767.5 is out of range")
        << QByteArray("h\r\n32767.5\r\n/a\r\n") << "h" << QStringList{};
    QTest::newRow("CR-only line ends") << QByteArray("h\r 2 \r/a\r/b\r") << "h" << QStringList{"/a", "/b"};
    QTest::newRow("LF-only line ends") << QByteArray("h\n 2 \n/a\n/b\n") << "h" << QStringList{"/a", "/b"};
    QTest::newRow("mixed line ends") << QByteArray("h\r\n 3 \n/a\r/b\r\n/c") << "h"
                                     << QStringList{"/a", "/b", "/c"};
    QTest::newRow("last entry without line end") << QByteArray("h\r\n 1 \r\n/a.mpg") << "h"
                                                 << QStringList{"/a.mpg"};
    // An empty line within the count is an entry of its own and uses up one of the two.
    QTest::newRow("empty entry line kept") << QByteArray("h\r\n 2 \r\n\r\n/b\r\n") << "h"
                                           << QStringList{"", "/b"};
    // Only spaces are trimmed; the tabs stay part of the entry.
    QTest::newRow("only blanks are trimmed, not tabs")
        << QByteArray("h\r\n 1 \r\n \t/a.mpg\t \r\n") << "h" << QStringList{"\t/a.mpg\t"};
    QTest::newRow("UTF-8 paths") << QByteArray("h\r\n 1 \r\n/vid\xc3\xa9os/\xc3\xbc.mpg\r\n") << "h"
                                 << QStringList{QStringLiteral("/vid\u00e9os/\u00fc.mpg")};
    QTest::newRow("entries naming missing files")
        << QByteArray("h\r\n 2 \r\n/no/such/a.mpg\r\n/no/such/b.mpg\r\n") << "h"
        << QStringList{"/no/such/a.mpg", "/no/such/b.mpg"};

    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char(i % 256);
    // Bytes 0..9 make the header; "\x0b\x0c" is the count line and gives 0.
    QTest::newRow("binary") << binary << QFile::decodeName(binary.left(10)) << QStringList{};

    const QByteArray mebibyte(1024 * 1024, 'x');
    // A 1 MiB line shows that no line length limit cuts the header or an entry.
    QTest::newRow("1 MiB header line") << (mebibyte + "\r\n 1 \r\n/a\r\n") << QString::fromLatin1(mebibyte)
                                       << QStringList{"/a"};
    QTest::newRow("1 MiB entry line") << ("h\r\n 2 \r\n/" + mebibyte + "\r\n/b\r\n") << "h"
                                      << QStringList{u'/' + QString::fromLatin1(mebibyte), "/b"};
}

void TestPlaylistFile::readsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, header);
    QFETCH(QStringList, entries);

    const QString path = writeFixture(bytes);
    QVERIFY(!path.isEmpty());
    const PlaylistContents read = PlaylistFile::read(path);
    QCOMPARE(read.header, header);
    QCOMPARE(read.entries, entries);
}

void TestPlaylistFile::countLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("count");

    QTest::newRow("blank, 3, blank") << " 3 " << 3;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("largest") << " 32767 " << 32767;
    QTest::newRow("just beyond") << "32768" << 0;
    // A value too large even for a double still gives 0.
    QTest::newRow("far beyond") << "1e400" << 0;
    QTest::newRow("lowest") << "-32768" << -32768;
    QTest::newRow("half to even down") << "2.5" << 2;
    // Ties go to the even neighbour: 3.5 gives 4 while 2.5 gives 2.
    QTest::newRow("half to even up") << "3.5" << 4;
    // Only the number at the start of the line counts; the later 5 is ignored.
    QTest::newRow("prefix only") << "  12abc 5" << 12;
    QTest::newRow("exponent") << "2e1" << 20;
}

void TestPlaylistFile::countLine()
{
    QFETCH(QString, line);
    QFETCH(int, count);
    // The result is converted to int for the comparison; the rows show the range -32768 to 32767,
    // with anything outside it, or no number, giving 0.
    QCOMPARE(int(PlaylistFile::countFromLine(line)), count);
}

void TestPlaylistFile::lineEndSplitAcrossBlocks()
{
    // The CR of the header's line end is the last byte of the reader's first
    // block and its LF the first of the next: still one line end.
    for (const int headerLength : {64 * 1024 - 1, 64 * 1024, 64 * 1024 - 2}) {
        // With 65535 header bytes the CR is byte 65535 and the LF byte 65536; the other two
        // lengths put the whole pair after or inside the first 64 KiB, so each side of the
        // boundary is covered.
        QByteArray bytes(headerLength, 'h');
        bytes += "\r\n 2 \r\n/a\r\n/b\r\n";
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Reads through the QIODevice overload, so no file is needed.
        const PlaylistContents read = PlaylistFile::read(buffer);
        QCOMPARE(read.header.size(), headerLength);
        QCOMPARE(read.entries, (QStringList{"/a", "/b"}));
    }
}

void TestPlaylistFile::missingFileIsEmpty()
{
    const PlaylistContents read = PlaylistFile::read(m_dir.filePath(QStringLiteral("none.ini")));
    // A missing file reads as empty contents, with no error.
    QCOMPARE(read, PlaylistContents{});
}

void TestPlaylistFile::folderInPlaceOfFileIsEmpty()
{
    const QString path = m_dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkpath(path));
    // A folder at the path reads as empty too, not as a failure.
    QCOMPARE(PlaylistFile::read(path), PlaylistContents{});
}

void TestPlaylistFile::readsFullList()
{
    QByteArray bytes("1000\r\n 32767 \r\n");
    for (int i = 0; i < 32767; ++i)
        bytes += "/videos/clip" + QByteArray::number(i) + ".mpg\r\n";
    // This line lies beyond the count of 32767 and must not be read.
    bytes += "/videos/beyond.mpg\r\n";
    const PlaylistContents read = PlaylistFile::read(writeFixture(bytes));
    QCOMPARE(read.entries.size(), 32767);
    QCOMPARE(read.entries.first(), QStringLiteral("/videos/clip0.mpg"));
    QCOMPARE(read.entries.last(), QStringLiteral("/videos/clip32766.mpg"));
}

void TestPlaylistFile::writesTheFileLayout_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");

    // The count is written with a blank on each side, even for zero entries.
    QTest::newRow("empty playlist") << "1000" << QStringList{} << QByteArray("1000\r\n 0 \r\n");
    QTest::newRow("no header, nothing else") << "" << QStringList{} << QByteArray("\r\n 0 \r\n");
    // Duplicate entries are kept and written in order.
    QTest::newRow("three entries")
        << "1000" << QStringList{"/a.mpg", "/v/b c.avi", "/a.mpg"}
        << QByteArray("1000\r\n 3 \r\n/a.mpg\r\n/v/b c.avi\r\n/a.mpg\r\n");
    QTest::newRow("UTF-8") << "h" << QStringList{QStringLiteral("/\u00e9.mpg")}
                           << QByteArray("h\r\n 1 \r\n/\xc3\xa9.mpg\r\n");
}

void TestPlaylistFile::writesTheFileLayout()
{
    QFETCH(QString, header);
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, bytes);

    const QString path = m_dir.filePath(QStringLiteral("layout.ini"));
    QString why;
    // On failure the reason is put into why and shown as the failure message.
    QVERIFY2(PlaylistFile::write(path, {header, entries}, &why), qPrintable(why));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void TestPlaylistFile::saveThenLoadGivesTheSameList()
{
    PlaylistContents playlist;
    playlist.header = QStringLiteral("1000");
    for (int i = 0; i < 32767; ++i)
        playlist.entries.append(QStringLiteral("/home/u/Vid\u00e9os/clip %1.mpg").arg(i % 7));
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.ini"));
    QVERIFY(PlaylistFile::write(path, playlist));
    QCOMPARE(PlaylistFile::read(path), playlist);

    // A second save replaces the first, even with fewer entries.
    const PlaylistContents smaller{QString(), {QStringLiteral("/x.mpg")}};
    QVERIFY(PlaylistFile::write(path, smaller));
    QCOMPARE(PlaylistFile::read(path), smaller);
}

void TestPlaylistFile::bytesThatAreNotUtf8ComeBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Latin-1 e9 in an entry") << QByteArray("1000\r\n 1 \r\n/home/u/caf\xe9.mpg\r\n");
    QTest::newRow("in the header") << QByteArray("h\xe9\xff\r\n 0 \r\n");
    QTest::newRow("beside UTF-8") << QByteArray("h\r\n 2 \r\n/\xc3\xa9/\xe9.mpg\r\n/\xf0\x9f\x8e\xac\xe2\x82.avi\r\n");
    QTest::newRow("cut short at the line end") << QByteArray("h\r\n 1 \r\n/a\xc3\r\n");
    // A byte order mark at the start stays part of the header, and one inside an entry stays in
    // the entry.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf""1000\r\n 1 \r\n/\xe9\xef\xbb\xbf.mpg\r\n");
}

void TestPlaylistFile::bytesThatAreNotUtf8ComeBackUnchanged()
{
    QFETCH(QByteArray, bytes);
    const PlaylistContents read = PlaylistFile::read(writeFixture(bytes));
    const QString path = m_dir.filePath(QStringLiteral("kept.ini"));
    // Writing back what was read must reproduce the fixture byte for byte, which proves no byte
    // was replaced while decoding.
    QVERIFY(PlaylistFile::write(path, read));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void TestPlaylistFile::entryNamesARealFileWhoseNameIsNotUtf8()
{
    const QByteArray video = QFile::encodeName(m_dir.path()) + "/caf\xe9.mpg";
    // The file is made with POSIX open because its name bytes are not valid UTF-8 and cannot be
    // passed through a QString unchanged.
    const int fd = ::open(video.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt's own removal of the folder cannot see this name.
    const auto remove = qScopeGuard([&] { ::unlink(video.constData()); });
    const PlaylistContents read = PlaylistFile::read(writeFixture("h\r\n 1 \r\n" + video + "\r\n"));
    QCOMPARE(read.entries.size(), 1);
    struct stat st {};
    // encodeFileName turns the entry back into the original name bytes, so stat finds the real
    // file.
    QCOMPARE(::stat(encodeFileName(read.entries.first()).constData(), &st), 0);
}

void TestPlaylistFile::failedWriteReportsWhyAndKeepsOldFile()
{
    // A folder where the file should be cannot be replaced.
    const QString folder = m_dir.filePath(QStringLiteral("taken.ini"));
    QVERIFY(QDir().mkpath(folder));
    QString why;
    // Writing over a folder fails, gives a reason, and leaves the folder as it was.
    QVERIFY(!PlaylistFile::write(folder, {QStringLiteral("h"), {QStringLiteral("/a")}}, &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(QFileInfo(folder).isDir());

    // A file in a folder that does not exist.
    why.clear();
    // The missing folders are not created; the write fails with a reason.
    QVERIFY(!PlaylistFile::write(m_dir.filePath(QStringLiteral("no/such/folder/p.ini")), {}, &why));
    QVERIFY(!why.isEmpty());
}

void TestPlaylistFile::writeLeavesNoTemporaryFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PlaylistFile::fileName());
    QVERIFY(PlaylistFile::write(path, {QStringLiteral("h"), {QStringLiteral("/a")}}));
    QVERIFY(PlaylistFile::write(path, {QStringLiteral("h"), {QStringLiteral("/b")}}));
    // Two writes in a row; listing hidden files as well would catch a leftover dot-named temporary
    // file, yet only the playlist file is there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{PlaylistFile::fileName()});
}

void TestPlaylistFile::defaultPathIsInUserDataFolder()
{
    const testkit::Sandbox sandbox;
    // The default path follows the sandbox's user data folder.
    QCOMPARE(PlaylistFile::defaultPath(), sandbox.dataHome() + QStringLiteral("/quorlix/quorlix10150.ini"));
}

QTEST_GUILESS_MAIN(TestPlaylistFile)
#include "tst_playlistfile.moc"
