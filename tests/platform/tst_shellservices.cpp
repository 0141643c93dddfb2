/*
 * Tests the shell namespace's desktop helpers and HyperJump against small shell scripts that tests
 * write into a temporary bin folder. init gives each test a fresh temporary home, puts only that
 * bin folder on PATH and points HOME at the home, so the helpers find no other program. cleanup
 * restores PATH and HOME from the values saved once in initTestCase and clears the hyperlink hook.
 * addProgram writes a script, and the scripts log their arguments to files that read returns as
 * text.
 */
#include "platform/shellservices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The desktop services, with stand-ins for the desktop's programs on a PATH
// of the test's own.
class TestShellServices : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // The PATH and HOME found at start, restored after every test.
    QByteArray m_path;
    QByteArray m_homeVariable;

    // The folder inside the temporary home that init makes the only entry on PATH.
    QString bin() const { return m_home->path() + QStringLiteral("/bin"); }

    void addProgram(const QString &name, const QString &script)
    {
        QFile file(bin() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script body gets a /bin/sh first line so the helpers can run the file directly.
        file.write("#!/bin/sh\n" + script.toLocal8Bit() + '\n');
        file.close();
        // Without the owner's execute bit, the file could not be run by name from PATH.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }

private slots:
    void initTestCase()
    {
        // Read once, before any test changes them.
        m_path = qgetenv("PATH");
        m_homeVariable = qgetenv("HOME");
    }

    void init()
    {
        // A new QTemporaryDir for each test, so scripts and logs from one test are not seen by the
        // next. Assigning the new pointer deletes the previous directory object.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(bin()));
        // Only the stand-ins: no desktop program of the machine answers.
        qputenv("PATH", bin().toLocal8Bit());
        qputenv("HOME", m_home->path().toLocal8Bit());
        // Cleared so the desktop folder lookup falls through unless a test sets the variable.
        qunsetenv("XDG_DESKTOP_DIR");
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        qputenv("HOME", m_homeVariable);
        qunsetenv("XDG_DESKTOP_DIR");
        // Reset to an empty hook so a lambda holding a finished test's locals is not kept.
        setHyperJumpHook({});
    }

    void desktopEntryQuotesTheCommand_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/quorlix-videoscr" << "Exec=/usr/bin/quorlix-videoscr /S";
        // A blank in the path makes the program quoted in the Exec line.
        QTest::newRow("blank") << "/opt/My Saver/quorlix-videoscr" << "Exec=\"/opt/My Saver/quorlix-videoscr\" /S";
        // A literal % is written as %% because % starts a field code in an Exec value.
        QTest::newRow("percent doubled") << "/opt/100%/q" << "Exec=/opt/100%%/q /S";
        // $ and the double quote get a backslash inside the quoted argument. That backslash is
        // doubled again as a string value, so each appears as two backslashes in the file.
        QTest::newRow("dollar and quote escaped") << "/opt/a$b\"c/q" << "Exec=\"/opt/a\\\\$b\\\\\"c/q\" /S";
        // A single backslash in the path becomes four in the file: doubled once for the quoted
        // argument and once more for the string value.
        QTest::newRow("backslash twice escaped") << "/opt/a\\b/q" << "Exec=\"/opt/a\\\\\\\\b/q\" /S";
    }
    void desktopEntryQuotesTheCommand()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        const QString text = QString::fromUtf8(shell::desktopEntryText(
            {.name = QStringLiteral("Quorlix Video Screensaver"), .program = program, .arguments = {QStringLiteral("/S")}}));
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        QVERIFY(lines.contains(QStringLiteral("Name=Quorlix Video Screensaver")));
        QVERIFY(lines.contains(QStringLiteral("Terminal=false")));
        QVERIFY2(lines.contains(exec), qPrintable(text));
        // No icon given: no Icon line.
        QVERIFY(!text.contains(QStringLiteral("Icon=")));
    }

    void desktopFolder_data()
    {
        QTest::addColumn<bool>("helper");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("expected");
        // Rows in order of precedence. xdg-user-dir wins over XDG_DESKTOP_DIR when both are
        // present. Without the helper the variable is used. With neither, the result is Desktop
        // under HOME.
        QTest::newRow("what xdg-user-dir says") << true << "/from/variable" << "/from/helper";
        QTest::newRow("no helper: XDG_DESKTOP_DIR") << false << "/from/variable" << "/from/variable";
        QTest::newRow("neither: ~/Desktop") << false << "" << "<home>/Desktop";
    }
    void desktopFolder()
    {
        QFETCH(bool, helper);
        QFETCH(QString, variable);
        QFETCH(QString, expected);
        if (helper)
            addProgram(QStringLiteral("xdg-user-dir"), QStringLiteral("[ \"$1\" = DESKTOP ] && echo /from/helper"));
        if (!variable.isEmpty())
            qputenv("XDG_DESKTOP_DIR", variable.toLocal8Bit());
        // <home> is replaced only here, because the temporary home is created in init after the
        // data rows were built.
        expected.replace(QStringLiteral("<home>"), m_home->path());
        QCOMPARE(shell::desktopFolder(), expected);
    }

    void shortcutIsWrittenExecutableAndTrusted()
    {
        const QString log = m_home->path() + QStringLiteral("/gio.log");
        // The script records gio's arguments, so the test can see which call the helper made on
        // the new file.
        addProgram(QStringLiteral("gio"), QStringLiteral("echo \"$@\" > '%1'").arg(log));
        const QString desktop = m_home->path() + QStringLiteral("/Desktop");
        QVERIFY(QDir().mkpath(desktop));
        const auto path = shell::createDesktopShortcut(
            desktop, {.name = QStringLiteral("Quorlix Video Screensaver"), .program = QStringLiteral("/bin/q"),
                      .arguments = {QStringLiteral("/S")}, .icon = QStringLiteral("/share/q.png")});
        QVERIFY(path);
        QCOMPARE(*path, desktop + QStringLiteral("/Quorlix Video Screensaver.desktop"));
        // The whole file is compared, key order included. With an icon given, an Icon line appears
        // between Exec and Terminal.
        QCOMPARE(read(*path), QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=Quorlix Video "
                                             "Screensaver\nExec=/bin/q /S\nIcon=/share/q.png\nTerminal=false\n"));
        const QFile::Permissions permissions = QFile::permissions(*path);
        QVERIFY(permissions & QFile::ExeOwner);
        // Execute permission for others too, not only the owner.
        QVERIFY(permissions & QFile::ExeOther);
        QCOMPARE(read(log).trimmed(), QStringLiteral("set ") + *path + QStringLiteral(" metadata::trusted true"));
    }

    void shortcutWithoutGioOrWithAFailingGio_data()
    {
        QTest::addColumn<QString>("gio");
        // A null QString means no gio script is written. A non-null one becomes gio's body, so
        // exit 1 gives a gio that fails.
        QTest::newRow("no gio") << QString();
        QTest::newRow("gio fails") << "exit 1";
    }
    void shortcutWithoutGioOrWithAFailingGio()
    {
        QFETCH(QString, gio);
        if (!gio.isNull())
            addProgram(QStringLiteral("gio"), gio);
        // The temporary home itself is the target folder. Missing or failing gio must still leave
        // a written shortcut.
        const auto path = shell::createDesktopShortcut(m_home->path(), {.name = QStringLiteral("S"), .program = QStringLiteral("/bin/q")});
        QVERIFY(path);
        QVERIFY(QFile::exists(*path));
    }

    void shortcutIntoAFolderThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "/missing";
        QTest::newRow("a file") << "/file";
    }
    void shortcutIntoAFolderThatCannotBeWritten()
    {
        QFETCH(QString, folder);
        // The /file row needs a plain file where a folder is expected. It is created for both
        // rows, since the missing row does not use it.
        QFile file(m_home->path() + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString why;
        const auto path = shell::createDesktopShortcut(m_home->path() + folder,
                                                       {.name = QStringLiteral("S"), .program = QStringLiteral("/bin/q")}, &why);
        QVERIFY(!path);
        // On failure the returned optional is empty and why holds a reason.
        QVERIFY(!why.isEmpty());
    }

    void fileManager()
    {
        // With no xdg-open on PATH, opening fails and returns false.
        QVERIFY(!shell::openInFileManager(m_home->path()));
        const QString log = m_home->path() + QStringLiteral("/opened.log");
        addProgram(QStringLiteral("xdg-open"), QStringLiteral("echo \"$@\" > '%1'").arg(log));
        QVERIFY(shell::openInFileManager(m_home->path() + QStringLiteral("/a folder")));
        // Polled, because the script runs as its own process and its log appears some time after
        // openInFileManager returns. The path with a blank arrives as one argument.
        QTRY_COMPARE(read(log).trimmed(), m_home->path() + QStringLiteral("/a folder"));
    }

    void startProgram()
    {
        // A program path that does not exist is refused.
        QVERIFY(!shell::startProgram(m_home->path() + QStringLiteral("/missing")));
        const QString marker = m_home->path() + QStringLiteral("/started");
        addProgram(QStringLiteral("repair"), QStringLiteral(": > '%1'").arg(marker));
        QVERIFY(shell::startProgram(bin() + QStringLiteral("/repair")));
        // The marker may appear only after startProgram returns, so the check is polled.
        QTRY_VERIFY(QFile::exists(marker));
    }

    void hyperJumpGoesToTheHook()
    {
        QStringList opened;
        setHyperJumpHook([&opened](const QString &url) {
            opened << url;
            return 42;
        });
        // HyperJump passes the URL unchanged to the hook and returns the hook's own result, here
        // 42.
        QCOMPARE(HyperJump(QStringLiteral("https://www.quorlix.example/")), 42);
        QCOMPARE(opened, QStringList{QStringLiteral("https://www.quorlix.example/")});
    }
};

QTEST_GUILESS_MAIN(TestShellServices)
#include "tst_shellservices.moc"
