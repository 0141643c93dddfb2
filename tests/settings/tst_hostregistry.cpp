/*
 * Tests the host registry store, which keeps its values in a registry export file at filePath()
 * under the sandbox's config home. One test writes that file by hand and reads it through query.
 * Another builds the file with setValue and reads the values back. All tests share that one file,
 * so each test writes or removes it before it queries. initTestCase makes the quorlix folder
 * first, because writeFile only opens the file and does not create folders.
 */
#include "settings/hostregistry.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace hostreg;

// The typed store that stands in for the host's registry.
class TestHostRegistry : public QObject
{
    Q_OBJECT

private:
    testkit::Sandbox m_sandbox;

    // Replaces the whole file with the given bytes; Truncate drops what an earlier test left, so
    // the file holds exactly text.
    void writeFile(const QByteArray &text)
    {
        QFile f(filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sandbox.isValid());
        QVERIFY(QDir().mkpath(m_sandbox.configHome() + QStringLiteral("/quorlix")));
    }

    void readsAHandWrittenFile()
    {
        // The file uses CRLF line ends and registry escapes: the file holds two backslashes where
        // the value has one, and a backslash before each inner quote. The same value name under
        // HKEY_LOCAL_MACHINE\Other holds 7, which shows values are kept apart by root key as well
        // as key path.
        writeFile("Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
                  "\"ScreenSaveUsePassword\"=dword:00000001\r\n"
                  "\"Wallpaper\"=\"C:\\\\pics\\\\a \\\"b\\\".bmp\"\r\n"
                  "\"Broken\"=dword:xyz\r\n"
                  "[HKEY_LOCAL_MACHINE\\Other]\r\n"
                  "\"ScreenSaveUsePassword\"=dword:00000007\r\n");
        auto v = query(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("ScreenSaveUsePassword"));
        QVERIFY(v);
        QCOMPARE(v->type, REG_DWORD);
        QCOMPARE(v->number, 1u);
        // Key and value names are not case-sensitive.
        v = query(HKEY_CURRENT_USER, QStringLiteral("control panel\\DESKTOP"), QStringLiteral("wallpaper"));
        QVERIFY(v);
        QCOMPARE(v->type, REG_SZ);
        QCOMPARE(v->text, QStringLiteral("C:\\pics\\a \"b\".bmp"));
        // A dword that is not hex gives no value, as does an absent name, or a key path that has
        // no section of its own even though a deeper key under it exists.
        QVERIFY(!query(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("Broken")));
        QVERIFY(!query(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("Missing")));
        QVERIFY(!query(HKEY_CURRENT_USER, QStringLiteral("Control Panel"), QStringLiteral("ScreenSaveUsePassword")));
        QCOMPARE(query(HKEY_LOCAL_MACHINE, QStringLiteral("Other"), QStringLiteral("ScreenSaveUsePassword"))->number, 7u);
    }

    void rootKeyMustBePredefined()
    {
        // 0 and the number just past HKEY_DYN_DATA are not predefined roots, so query refuses
        // them; setValue refuses 12 in the same way.
        QVERIFY(!query(0, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("ScreenSaveUsePassword")));
        QVERIFY(!query(HKEY_DYN_DATA + 1, QStringLiteral("x"), QStringLiteral("y")));
        QVERIFY(!setValue(12, QStringLiteral("x"), QStringLiteral("y"), Value{}));
    }

    void setValueCreatesAndReplaces()
    {
        // Starts from no file, so setValue must create it.
        QFile::remove(filePath());
        QVERIFY(setValue(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("A"), Value{REG_DWORD, {}, 0}));
        QVERIFY(setValue(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("B"), Value{REG_SZ, QStringLiteral("x\\\"y"), 0}));
        QVERIFY(setValue(HKEY_USERS, QStringLiteral("S"), QStringLiteral("A"), Value{REG_DWORD, {}, 5}));
        // Writing A again replaces its value; 0xfffffffe checks that a dword with the top bit set
        // comes back unchanged as an unsigned number.
        QVERIFY(setValue(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("A"), Value{REG_DWORD, {}, 0xfffffffe}));
        QCOMPARE(query(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("A"))->number, 0xfffffffeu);
        QCOMPARE(query(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("B"))->text, QStringLiteral("x\\\"y"));
        QCOMPARE(query(HKEY_USERS, QStringLiteral("S"), QStringLiteral("A"))->number, 5u);
        QFile f(filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One "A"= line is under Control Panel\Desktop and one under S of HKEY_USERS; a third
        // would mean the second write to A added a line.
        QCOMPARE(f.readAll().count("\"A\"="), 2); // replaced, not appended
    }

    void missingFileHasNoValues()
    {
        // With the file removed, query simply finds nothing.
        QFile::remove(filePath());
        QVERIFY(!query(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("ScreenSaveUsePassword")));
    }
};

QTEST_GUILESS_MAIN(TestHostRegistry)
#include "tst_hostregistry.moc"
