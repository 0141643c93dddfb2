#include "settings/settingsstore.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// The settings store as several starts of the program share it.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    testkit::Sandbox m_sandbox;
    int m_appCounter = 0;

    // A fresh application name, so each test has its own file.
    QString freshApp() { return QStringLiteral("app%1").arg(++m_appCounter); }

    QProcess *startWriter(const QString &app, const QString &prefix, int count)
    {
        auto *p = new QProcess(this);
        p->start(QStringLiteral(SETTINGS_WRITER), {app, QStringLiteral("S"), prefix, QString::number(count)});
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sandbox.isValid());
    }

    void fileLivesUnderTheUsersConfigFolder()
    {
        QCOMPARE(settingsFilePath(QStringLiteral("quorlix")), m_sandbox.configHome() + QStringLiteral("/quorlix/quorlix.ini"));
    }

    void missingKeyGivesTheDefaultEmptyValueGivesEmpty()
    {
        const QString app = freshApp();
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("dflt")), QStringLiteral("dflt"));
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), QString());
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("dflt")), QString());
        // Another section of the same file has no such key.
        QCOMPARE(GetSetting(app, QStringLiteral("T"), QStringLiteral("k"), QStringLiteral("d2")), QStringLiteral("d2"));
    }

    void valuesReadBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("path with blanks") << QStringLiteral("/home/u/My Videos/a b.mpg");
        QTest::newRow("backslashes") << QStringLiteral("c:\\windows\\quorlix10150.mpg");
        QTest::newRow("comma") << QStringLiteral("a, b,c");
        QTest::newRow("blanks at both ends") << QStringLiteral("  padded  ");
        QTest::newRow("quotes equals semicolon") << QStringLiteral("say \"x=1; y\"");
        QTest::newRow("newline") << QStringLiteral("two\nlines");
        QTest::newRow("at sign") << QStringLiteral("@Invalid()");
        QTest::newRow("non-ASCII") << QStringLiteral("/v\u00eddeo/\u6620\u753b.mpg");
        QTest::newRow("Boolean text") << QStringLiteral("True");
        QTest::newRow("number text") << QStringLiteral("-32768");
    }
    void valuesReadBackExactly()
    {
        QFETCH(QString, value);
        const QString app = freshApp();
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), value);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k")), value);
        // A separate process reads the same text.
        QProcess reader;
        reader.start(QStringLiteral(SETTINGS_WRITER), {app, QStringLiteral("S"), QStringLiteral("other"), QStringLiteral("1")});
        QVERIFY(reader.waitForFinished(10000));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k")), value);
    }

    void anotherProcessesWriteIsSeenAtTheNextRead()
    {
        const QString app = freshApp();
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("key0"), QStringLiteral("none")), QStringLiteral("none"));
        QProcess *writer = startWriter(app, QStringLiteral("key"), 1);
        QVERIFY(writer->waitForFinished(10000));
        QCOMPARE(writer->exitCode(), 0);
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("key0"), QStringLiteral("none")), QStringLiteral("value 0"));
    }

    void concurrentWritersLoseNothing()
    {
        const QString app = freshApp();
        const int count = 200;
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
    }

    void garbageFileGivesDefaultsAndKeepsWorking()
    {
        const QString app = freshApp();
        QDir().mkpath(m_sandbox.configHome() + QStringLiteral("/quorlix"));
        QFile f(settingsFilePath(app));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk += char((i * 7919) % 251);
        f.write(junk);
        f.close();
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("v"));
    }

    void handEditedFileKeepsItsValidKeysWhenWritten()
    {
        const QString app = freshApp();
        QDir().mkpath(m_sandbox.configHome() + QStringLiteral("/quorlix"));
        QFile f(settingsFilePath(app));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[S]\nnot a key line\nkept=yes\nlist=a,b\n");
        f.close();
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("new"), QStringLiteral("1"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("kept")), QStringLiteral("yes"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("list")), QStringLiteral("a, b"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("new")), QStringLiteral("1"));
    }

    void unwritableFolderFailsQuietlyAndReadsDefaults()
    {
        // The program's folder is a plain file: nothing can be written under it.
        const testkit::Sandbox other;
        QFile blocker(other.configHome() + QStringLiteral("/quorlix"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        const QString app = freshApp();
        SaveSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(GetSetting(app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("not a folder"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
