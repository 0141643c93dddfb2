/*
 * Drives SaveSetting and GetSetting in a sandboxed config home, often beside a second process
 * started from SETTINGS_WRITER that reads or writes the same file. Data-driven tests pass awkward
 * values through round trips and through files written and read by QSettings' INI format. Files
 * typed by hand must keep every byte through a write, except the line that changes. Other tests
 * stat the file to show an unchanged value leaves it alone and that in-place edits are seen, some
 * only after forgetOpenStoresForTests. The rest cover concurrent writers, junk files and an
 * unwritable folder.
 */
#include "settings/settingsstore.h"
#include "support/sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

// The settings store as several starts of the program and people with a
// text editor share it.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // The one config home all tests share; tests stay apart by application name, not by folder.
    testkit::Sandbox m_sandbox;
    // Only freshApp uses this; the pre-increment makes the first name app1.
    int m_appCounter = 0;

    // A fresh application name, so each test has its own file.
    QString freshApp() { return QStringLiteral("app%1").arg(++m_appCounter); }

    // Starts a writer for keys prefix0 to prefix(count-1) in section S, each holding "value i",
    // and does not wait for it. The process is a child of the test object and is deleted with it,
    // so the caller must wait for it to finish.
    QProcess *startWriter(const QString &app, const QString &prefix, int count)
    {
        auto *p = new QProcess(this);
        p->start(QStringLiteral(SETTINGS_WRITER), {app, QStringLiteral("S"), prefix, QString::number(count)});
        return p;
    }

    // Another start of the program reads one value.
    static QString readInOtherProcess(const QString &app, const QString &section, const QString &key)
    {
        // The value comes back on stdout as hex, so a newline or CR in it survives. A timeout or
        // nonzero exit gives <failed>, which no test value equals.
        QProcess p;
        p.start(QStringLiteral(SETTINGS_WRITER), {QStringLiteral("--get"), app, section, key});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return QStringLiteral("<failed>");
        return QString::fromUtf8(QByteArray::fromHex(p.readAllStandardOutput()));
    }

    // Another start of the program writes one value.
    static bool writeInOtherProcess(const QString &app, const QString &section, const QString &key,
                                    const QString &value)
    {
        QProcess p;
        p.start(QStringLiteral(SETTINGS_WRITER),
                {QStringLiteral("--set"), app, section, key, QString::fromLatin1(value.toUtf8().toHex())});
        // False on a ten-second timeout or a nonzero exit, which the writer also returns when it
        // gets the wrong number of arguments.
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }

    // The settings file as a person writes it with a text editor.
    void writeByHand(const QString &app, const QByteArray &text)
    {
        // The folder may not exist yet when a test's first step is to write by hand; mkpath leaves
        // an existing folder as it is.
        QDir().mkpath(m_sandbox.configHome() + QStringLiteral("/quorlix"));
        QFile f(settingsFilePath(app));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Comparing the count written catches a short write that would leave the test checking
        // some other content.
        QCOMPARE(f.write(text), text.size());
    }

    static QByteArray fileBytes(const QString &app)
    {
        QFile f(settingsFilePath(app));
        // An absent or unreadable file gives the text <no file>, which matches no expected
        // content, so the comparison fails plainly.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    // Values the program stores, and the awkward ones a path may hold.
    static void awkwardValues()
    {
        // Each row is text a simple INI writer could change: blanks at the ends, quotes,
        // separators, backslashes, comment signs and line breaks. Others are control characters, a
        // leading @ that QSettings uses to mark typed values, and text that looks like a Boolean
        // or a number. The last row is the empty string.
        QTest::addColumn<QString>("value");
        QTest::newRow("path with blanks") << QStringLiteral("/home/u/My Videos/a b.mpg");
        QTest::newRow("semicolon") << QStringLiteral("/home/me/Videos/Tom; Jerry.mpg");
        QTest::newRow("comma") << QStringLiteral("/v/a,b.mpg");
        QTest::newRow("commas and blanks") << QStringLiteral("a, b,c");
        QTest::newRow("backslashes") << QStringLiteral("c:\\windows\\quorlix10150.mpg");
        QTest::newRow("drive root") << QStringLiteral("c:\\");
        QTest::newRow("backslash blank") << QStringLiteral("my\\ video.mp4");
        QTest::newRow("backslash n, not a newline") << QStringLiteral("c:\\new\\file.mpg");
        QTest::newRow("blanks at both ends") << QStringLiteral("  padded  ");
        QTest::newRow("only a blank") << QStringLiteral(" ");
        QTest::newRow("tabs at both ends") << QStringLiteral("\tx\t");
        QTest::newRow("quotes equals semicolon") << QStringLiteral("say \"x=1; y\"");
        QTest::newRow("quoted whole") << QStringLiteral("\"q\"");
        QTest::newRow("starts with a quote") << QStringLiteral("\"Tom\" and Jerry.mpg");
        QTest::newRow("equals") << QStringLiteral("a=b");
        QTest::newRow("newline") << QStringLiteral("two\nlines");
        QTest::newRow("carriage return at the end") << QStringLiteral("cr\r");
        // The literal is split because a \x escape takes every hex digit after it, so the a and
        // the 1 would otherwise join the escapes.
        QTest::newRow("control characters before hex digits") << QStringLiteral("\x01" "a\x1b" "1");
        QTest::newRow("comment characters") << QStringLiteral("; not # a comment");
        QTest::newRow("percent") << QStringLiteral("/v/100%20.mpg");
        QTest::newRow("at sign") << QStringLiteral("@Invalid()");
        QTest::newRow("two at signs") << QStringLiteral("@@x");
        QTest::newRow("non-ASCII") << QStringLiteral("/v\u00eddeo/\u6620\u753b \U0001F600.mpg");
        QTest::newRow("Boolean text") << QStringLiteral("True");
        QTest::newRow("False") << QStringLiteral("False");
        QTest::newRow("number text") << QStringLiteral("-32768");
        QTest::newRow("colour") << QStringLiteral("16777215");
        QTest::newRow("single") << QStringLiteral("123.4567");
        // A null QString, which must read back as empty rather than as the default.
        QTest::newRow("empty") << QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sandbox.isValid());
    }

    void fileLivesUnderTheUsersConfigFolder()
    {
        // The path is <config home>/quorlix/<app>.ini; for the app quorlix that ends in
        // quorlix/quorlix.ini.
        QCOMPARE(settingsFilePath(QStringLiteral("quorlix")), m_sandbox.configHome() + QStringLiteral("/quorlix/quorlix.ini"));
    }

    void missingKeyGivesTheDefaultEmptyValueGivesEmpty()
    {
        const QString app = freshApp();
        // Before any write the default comes back, but after an empty string is stored the empty
        // string comes back, so empty and missing stay apart.
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("dflt")), QStringLiteral("dflt"));
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), QString());
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("dflt")), QString());
        // Another section of the same file has no such key.
        QCOMPARE(GetSetting(app, QStringLiteral("T"), QStringLiteral("k"), QStringLiteral("d2")), QStringLiteral("d2"));
    }

    void valuesReadBackExactly_data() { awkwardValues(); }
    void valuesReadBackExactly()
    {
        QFETCH(QString, value);
        const QString app = freshApp();
        // Each value is checked four ways: read here, read by a process with no copy in memory,
        // written by another process, and the first key unharmed by that write.
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), value);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("<missing>")), value);
        // A separate start of the program reads the same text...
        QCOMPARE(readInOtherProcess(app, QStringLiteral("S"), QStringLiteral("k")), value);
        // ...and what it writes reads the same here, beside a key written before.
        QVERIFY(writeInOtherProcess(app, QStringLiteral("S"), QStringLiteral("k2"), value));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k2"), QStringLiteral("<missing>")), value);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("<missing>")), value);
    }

    // Files of the earlier store, which wrote through QSettings' INI format.
    void filesOfTheEarlierWriterReadTheSame_data() { awkwardValues(); }
    void filesOfTheEarlierWriterReadTheSame()
    {
        QFETCH(QString, value);
        const QString app = freshApp();
        {
            QSettings old(settingsFilePath(app), QSettings::IniFormat);
            // QSettings stores a/b as key b under [a], so these land in the sections GetSetting is
            // asked for below. It also applies its own escaping, which the store must undo
            // exactly.
            old.setValue(QStringLiteral("Quorlix_7Day_KLMW10150/VideoPref"), QStringLiteral("True"));
            old.setValue(QStringLiteral("Quorlix_7Day_KLMW10150/VideoFile"), value);
            old.setValue(QStringLiteral("installed/AlreadyInstalledOnce"), QStringLiteral("False"));
            // sync writes the file, and status must show no error before the block ends and the
            // store reads it.
            old.sync();
            QCOMPARE(old.status(), QSettings::NoError);
        }
        QCOMPARE(GetSetting(app, QStringLiteral("Quorlix_7Day_KLMW10150"), QStringLiteral("VideoFile"),
                            QStringLiteral("<missing>")),
                 value);
        QCOMPARE(GetSetting(app, QStringLiteral("Quorlix_7Day_KLMW10150"), QStringLiteral("VideoPref")),
                 QStringLiteral("True"));
        QCOMPARE(GetSetting(app, QStringLiteral("installed"), QStringLiteral("AlreadyInstalledOnce")),
                 QStringLiteral("False"));
    }

    // What the store writes, the earlier QSettings-based store reads the same.
    void filesWrittenReadTheSameInTheEarlierStore_data() { awkwardValues(); }
    void filesWrittenReadTheSameInTheEarlierStore()
    {
        QFETCH(QString, value);
        const QString app = freshApp();
        SaveSetting(app, QStringLiteral("Quorlix_7Day_KLMW10150"), QStringLiteral("VideoFile"), value);
        SaveSetting(app, QStringLiteral("installed"), QStringLiteral("AlreadyInstalledOnce"), QStringLiteral("True"));
        const QSettings old(settingsFilePath(app), QSettings::IniFormat);
        // QSettings parses the store's output by its own INI rules, and each awkward value must
        // come back the same.
        QCOMPARE(old.value(QStringLiteral("Quorlix_7Day_KLMW10150/VideoFile")).toString(), value);
        QCOMPARE(old.value(QStringLiteral("installed/AlreadyInstalledOnce")).toString(), QStringLiteral("True"));
    }

    void handWrittenValuesReadExactly_data()
    {
        // Each line sits in section Quorlix_7Day_KLMW10150 after a comment line. Blanks and tabs
        // around the key and value are dropped, and a value wrapped whole in quotes loses them but
        // keeps its inner blanks. Quotes that do not wrap the whole value stay, as do ;, #, =, %,
        // @ and backslashes. A trailing CR is dropped, and of two lines for one key the last wins.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("semicolon") << QByteArray("VideoFile=/home/me/Videos/Tom; Jerry.mpg")
                                   << QStringLiteral("/home/me/Videos/Tom; Jerry.mpg");
        QTest::newRow("comma") << QByteArray("VideoFile=/v/a,b.mpg") << QStringLiteral("/v/a,b.mpg");
        QTest::newRow("backslash blank") << QByteArray("VideoFile=my\\ video.mp4") << QStringLiteral("my\\ video.mp4");
        QTest::newRow("drive root") << QByteArray("VideoFile=c:\\") << QStringLiteral("c:\\");
        QTest::newRow("Windows path") << QByteArray("VideoFile=c:\\windows\\a.mpg")
                                      << QStringLiteral("c:\\windows\\a.mpg");
        QTest::newRow("semicolon and backslash") << QByteArray("VideoFile=c:\\new;x.mpg")
                                                 << QStringLiteral("c:\\new;x.mpg");
        QTest::newRow("blanks around") << QByteArray("  VideoFile  =   /a b.mpg  ") << QStringLiteral("/a b.mpg");
        QTest::newRow("tabs around") << QByteArray("VideoFile\t=\t/a.mpg\t") << QStringLiteral("/a.mpg");
        QTest::newRow("quoted path") << QByteArray("VideoFile=\"/My Videos/a.mpg\"") << QStringLiteral("/My Videos/a.mpg");
        QTest::newRow("quoted blanks kept") << QByteArray("VideoFile=\"  x  \"") << QStringLiteral("  x  ");
        QTest::newRow("quotes inside") << QByteArray("VideoFile=\"Tom\" and \"Jerry\".mpg")
                                       << QStringLiteral("\"Tom\" and \"Jerry\".mpg");
        QTest::newRow("quote then comment") << QByteArray("VideoFile=\"a.mpg\" ; old one")
                                            << QStringLiteral("\"a.mpg\" ; old one");
        QTest::newRow("unclosed quote") << QByteArray("VideoFile=\"a.mpg") << QStringLiteral("\"a.mpg");
        QTest::newRow("quote inside") << QByteArray("VideoFile=say \"hi\"") << QStringLiteral("say \"hi\"");
        QTest::newRow("equals") << QByteArray("VideoFile=a=b") << QStringLiteral("a=b");
        QTest::newRow("hash") << QByteArray("VideoFile=#5") << QStringLiteral("#5");
        QTest::newRow("percent") << QByteArray("VideoFile=/v/100%.mpg") << QStringLiteral("/v/100%.mpg");
        QTest::newRow("at sign") << QByteArray("VideoFile=@Invalid()") << QStringLiteral("@Invalid()");
        QTest::newRow("non-ASCII") << QStringLiteral("VideoFile=/v\u00eddeo/\u6620\u753b.mpg").toUtf8()
                                   << QStringLiteral("/v\u00eddeo/\u6620\u753b.mpg");
        QTest::newRow("CRLF line end") << QByteArray("VideoFile=/a.mpg\r") << QStringLiteral("/a.mpg");
        QTest::newRow("empty") << QByteArray("VideoFile=") << QString();
        QTest::newRow("the last line of a key") << QByteArray("VideoFile=/first.mpg\nVideoFile=/second.mpg")
                                                << QStringLiteral("/second.mpg");
    }
    void handWrittenValuesReadExactly()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        const QString app = freshApp();
        // The GradOn=0 line after the value shows that reading a value stops at its own line end.
        writeByHand(app, "; written by hand\n[Quorlix_7Day_KLMW10150]\n" + line + "\nGradOn=0\n");
        QCOMPARE(GetSetting(app, QStringLiteral("Quorlix_7Day_KLMW10150"), QStringLiteral("VideoFile"),
                            QStringLiteral("<missing>")),
                 value);
        QCOMPARE(GetSetting(app, QStringLiteral("Quorlix_7Day_KLMW10150"), QStringLiteral("GradOn")), QStringLiteral("0"));
        QCOMPARE(readInOtherProcess(app, QStringLiteral("Quorlix_7Day_KLMW10150"), QStringLiteral("VideoFile")), value);
    }

    void aWriteKeepsWhatAPersonWrote_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // Rows compare whole files, so comments, blank lines, blanks around = and unknown keys
        // must come through byte for byte.
        const QByteArray file = "# my settings\n"
                                "\n"
                                "[S]\n"
                                "; the clip\n"
                                "VideoFile = /v/Tom; Jerry.mpg\n"
                                "Unknown=kept as it is ,;\n"
                                "GradOn=1\n"
                                "\n"
                                "; next the other section\n"
                                "[Other]\n"
                                "x=1\n";
        QTest::newRow("a value in its line") << file << "S" << "GradOn" << "0"
                                             << QByteArray(file).replace("GradOn=1", "GradOn=0");
        QTest::newRow("blanks around the equals sign stay")
            << file << "S" << "VideoFile" << "/v/a.mpg"
            << QByteArray(file).replace("VideoFile = /v/Tom; Jerry.mpg", "VideoFile = /v/a.mpg");
        // A value with a leading blank and a semicolon is written in quotes so that both survive a
        // read; the line keeps its place.
        QTest::newRow("a value that needs quotes")
            << file << "S" << "GradOn" << " a;b"
            << QByteArray(file).replace("GradOn=1", "GradOn=\" a;b\"");
        // A new key goes right after the last key line of its section, ahead of the blank line and
        // the comment that lead to the next section.
        QTest::newRow("a new key after the last of its section")
            << file << "S" << "Red_Level" << "255"
            << QByteArray(file).replace("GradOn=1\n", "GradOn=1\nRed_Level=255\n");
        QTest::newRow("a new key in the last section") << file << "Other" << "y" << "2" << file + "y=2\n";
        // A new section is set off from the old last line by one blank line.
        QTest::newRow("a new section at the end") << file << "installed" << "AlreadyInstalledOnce" << "True"
                                                  << file + "\n[installed]\nAlreadyInstalledOnce=True\n";
        // The missing line end is added before the new line, and the new line gets its own.
        QTest::newRow("no line end after the last line")
            << QByteArray("[S]\na=1") << "S" << "b" << "2" << QByteArray("[S]\na=1\nb=2\n");
        // The file's CRLF style carries into every added line, including the blank line before the
        // new section.
        QTest::newRow("CRLF line ends") << QByteArray("[S]\r\na=1\r\n") << "T" << "b" << "2"
                                        << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n");
        QTest::newRow("CRLF value in its line") << QByteArray("[S]\r\na=1\r\nc=3\r\n") << "S" << "a" << "2"
                                                << QByteArray("[S]\r\na=2\r\nc=3\r\n");
        // Only the later of two lines for a key is rewritten, matching the read rule that the last
        // line wins.
        QTest::newRow("the last line of a key is the one changed")
            << QByteArray("[S]\na=1\na=2\n") << "S" << "a" << "3" << QByteArray("[S]\na=1\na=3\n");
        // A section split into two blocks takes a new key in its later block.
        QTest::newRow("a section in two blocks grows in its last")
            << QByteArray("[S]\na=1\n[T]\nt=1\n[S]\nb=1\n") << "S" << "c" << "1"
            << QByteArray("[S]\na=1\n[T]\nt=1\n[S]\nb=1\nc=1\n");
        // Lines that do not parse are kept. [broken starts a new section even without its closing
        // bracket, so a goes in before it.
        QTest::newRow("lines that do not parse stay")
            << QByteArray("[S]\nnot a key line\n=no key\n[broken\nb=1\n") << "S" << "a" << "1"
            << QByteArray("[S]\nnot a key line\n=no key\na=1\n[broken\nb=1\n");
        // In an empty section the key goes right after the header, ahead of the blank line.
        QTest::newRow("an empty section") << QByteArray("[S]\n\n[T]\n") << "S" << "a" << "1"
                                          << QByteArray("[S]\na=1\n\n[T]\n");
        // After a file of blank lines the new section follows directly, with no blank line added.
        QTest::newRow("a file of blank lines") << QByteArray("\n\n") << "S" << "a" << "1"
                                               << QByteArray("\n\n[S]\na=1\n");
    }
    void aWriteKeepsWhatAPersonWrote()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString app = freshApp();
        writeByHand(app, before);
        SaveSetting(app, section, key, value);
        // The exact bytes are checked first, and reading the value back then shows that the
        // written form parses to it.
        QCOMPARE(fileBytes(app), after);
        QCOMPARE(GetSetting(app, section, key), value);
    }

    void aValueAlreadyStoredLeavesTheFileUntouched_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        // Each row stores the value its line already holds, whether plain, quoted or escaped; the
        // escaped row's file holds two backslashes where the value has one.
        QTest::newRow("plain") << QByteArray("GradOn=1") << QStringLiteral("1");
        QTest::newRow("hand-typed semicolon") << QByteArray("VideoFile=/v/Tom; Jerry.mpg")
                                              << QStringLiteral("/v/Tom; Jerry.mpg");
        QTest::newRow("written quoted by hand") << QByteArray("VideoFile = \"/v/a.mpg\"") << QStringLiteral("/v/a.mpg");
        QTest::newRow("escaped") << QByteArray("VideoFile=c:\\\\a.mpg") << QStringLiteral("c:\\a.mpg");
        QTest::newRow("empty") << QByteArray("VideoFile=") << QString();
    }
    void aValueAlreadyStoredLeavesTheFileUntouched()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        const QString app = freshApp();
        const QByteArray text = "; mine\n[S]\n" + line + "\n";
        writeByHand(app, text);
        {
            QFile f(settingsFilePath(app));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Setting the time three days back means any rewrite shows as a new modification time,
            // whatever the clock's resolution.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        }
        const QDateTime mtime = QFileInfo(settingsFilePath(app)).lastModified();
        struct stat before{};
        // The inode is checked too, because replacing the file with a new one gives a new inode
        // even when the bytes are the same.
        QCOMPARE(::stat(QFile::encodeName(settingsFilePath(app)).constData(), &before), 0);
        // The key is the text before = with blanks trimmed, so "VideoFile = ..." gives VideoFile.
        const QString key = QString::fromUtf8(line.left(line.indexOf('=')).trimmed());
        SaveSetting(app, QStringLiteral("S"), key, value);
        // Also when the start has not read the file before.
        QVERIFY(writeInOtherProcess(app, QStringLiteral("S"), key, value));
        struct stat after{};
        QCOMPARE(::stat(QFile::encodeName(settingsFilePath(app)).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(QFileInfo(settingsFilePath(app)).lastModified(), mtime);
        QCOMPARE(fileBytes(app), text);
    }

    void anotherProcessesWriteIsSeenAtTheNextRead()
    {
        const QString app = freshApp();
        // This read comes before any file exists, yet the later read must still notice the file
        // the writer creates.
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("key0"), QStringLiteral("none")), QStringLiteral("none"));
        QProcess *writer = startWriter(app, QStringLiteral("key"), 1);
        QVERIFY(writer->waitForFinished(10000));
        QCOMPARE(writer->exitCode(), 0);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("key0"), QStringLiteral("none")), QStringLiteral("value 0"));
        // A second change by another process, made after this process has read the file, must also
        // be seen.
        QVERIFY(writeInOtherProcess(app, QStringLiteral("S"), QStringLiteral("key0"), QStringLiteral("value 1")));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("key0"), QStringLiteral("none")), QStringLiteral("value 1"));
    }

    // An editor that saves in place, twice within one tick of a coarse file
    // system clock: neither the size nor the time stamp changes.
    void changeWithinOneClockTickIsSeen()
    {
        const QString app = freshApp();
        writeByHand(app, "[S]\nk=1\n");
        const QByteArray path = QFile::encodeName(settingsFilePath(app));
        struct stat st{};
        // This stat records the times that are restored after the rewrite. Both contents are 8
        // bytes long, so size, atime and mtime all match; only the bytes differ.
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("1"));
        QFile f(settingsFilePath(app));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.write("[S]\nk=2\n") == 8);
        f.close();
        const timespec times[2] = {st.st_atim, st.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        // Size and both time stamps match the first stat, yet the read must give 2.
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("2"));
    }

    // What the tests' reset is for: a file changed behind a stat that did
    // not change, long after its time stamp, is read again only once the
    // files kept in memory are forgotten.
    void forgottenFilesAreReadAgain()
    {
        const QString app = freshApp();
        writeByHand(app, "[S]\nk=1\n");
        const QByteArray path = QFile::encodeName(settingsFilePath(app));
        // A billion seconds after the epoch puts both stamps far in the past, well outside any
        // clock tick of now.
        const timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), longAgo, 0), 0);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("1"));
        QFile f(settingsFilePath(app));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.write("[S]\nk=2\n") == 8);
        f.close();
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), longAgo, 0), 0);
        // The stale 1 must still be read here, since otherwise the reset below would show nothing.
        QVERIFY2(GetSetting(app, QStringLiteral("S"), QStringLiteral("k")) == QStringLiteral("1"),
                 "the store read the file again by itself, so this shows nothing of the reset");
        // Drops the copies of files held in memory, so the next read goes back to the file.
        forgetOpenStoresForTests();
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("2"));
    }

    void concurrentWritersLoseNothing()
    {
        const QString app = freshApp();
        // The comment and header must survive 600 interleaved writes from three processes.
        writeByHand(app, "; kept through it all\n[S]\n");
        const int count = 200;
        // The two writers and this process write keys a0..a199, b0..b199 and c0..c199 at the same
        // time, and every key must be in the file afterwards.
        QProcess *a = startWriter(app, QStringLiteral("a"), count);
        QProcess *b = startWriter(app, QStringLiteral("b"), count);
        for (int i = 0; i < count; ++i)
            SaveSetting(app, QStringLiteral("S"), QStringLiteral("c%1").arg(i), QStringLiteral("value %1").arg(i));
        QVERIFY(a->waitForFinished(60000));
        QVERIFY(b->waitForFinished(60000));
        for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            for (int i = 0; i < count; ++i) {
                QCOMPARE(GetSetting(app, QStringLiteral("S"), prefix + QString::number(i)),
                         QStringLiteral("value %1").arg(i));
            }
        }
        QVERIFY(fileBytes(app).startsWith("; kept through it all\n[S]\n"));
        // No .lock file may be left beside the settings file once all writers have finished.
        QVERIFY(!QFile::exists(settingsFilePath(app) + QStringLiteral(".lock")));
    }

    void garbageFileGivesDefaultsAndKeepsWorking()
    {
        const QString app = freshApp();
        QByteArray junk;
        // Fills 4096 bytes, each from 0 to 250, in a fixed order, so the junk is the same on every
        // run.
        for (int i = 0; i < 4096; ++i)
            junk += char((i * 7919) % 251);
        writeByHand(app, junk);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("v"));
        // The bytes that were there are kept.
        QVERIFY(fileBytes(app).startsWith(junk));
    }

    void handEditedFileKeepsItsValidKeysWhenWritten()
    {
        const QString app = freshApp();
        // The file mixes a line without =, a key made of bytes 0x01 and 0xff whose value is a lone
        // quote, a line with no key, and an unclosed header.
        writeByHand(app, "[S]\nnot a key line\nkept=yes\nlist=a,b\n\x01\xff=\"\n=no key\n[broken\nb=1\n");
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("new"), QStringLiteral("1"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("kept")), QStringLiteral("yes"));
        // A comma is part of the value, as typed.
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("list")), QStringLiteral("a,b"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("new")), QStringLiteral("1"));
        // A header without its closing bracket still starts its section.
        QCOMPARE(GetSetting(app, QStringLiteral("broken"), QStringLiteral("b")), QStringLiteral("1"));
        // b sits under [broken, so section S has no b.
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("none")), QStringLiteral("none"));
    }

    void unwritableFolderFailsQuietlyAndReadsDefaults()
    {
        // The program's folder is a plain file: nothing can be written under it.
        const testkit::Sandbox other;
        // A plain file named quorlix in this second sandbox's config home takes the place of the
        // program's folder.
        QFile blocker(other.configHome() + QStringLiteral("/quorlix"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        const QString app = freshApp();
        // The failed write must not stop the test or touch the blocking file, and the read gives
        // the default d.
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("not a folder"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
