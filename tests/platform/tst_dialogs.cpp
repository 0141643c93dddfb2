/*
 * Checks the runtime's file, folder and text-entry dialogs with no person present. Before each
 * call, a modaldialogs helper arranges how the next modal dialog will be answered, by choosing a
 * path, typing text or cancelling, and where its title, selected filter or initial text should be
 * written. The test then compares the call's result and those captured values. nameFilters turns
 * pipe-separated pairs of a description and its patterns into Qt name filter strings. Cancelling
 * gives an empty QString from all three dialog calls.
 */
#include "platform/dialogs.h"
#include "support/modaldialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void fileOpenGivesThePathAndShowsTheRequest();
    void fileOpenCancelledGivesNothing();
    void folderBrowser_data();
    void folderBrowser();
    void folderBrowserCancelledGivesNothing();
    void inputBox_data();
    void inputBox();
};

void TestDialogs::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("one entry") << "MPG Videos (*.mpg)|*.mpg" << QStringList{"MPG Videos (*.mpg)"};
    // Each description and pattern pair becomes one filter, and semicolons between patterns become
    // blanks in the Qt form.
    QTest::newRow("several patterns")
        << "Videos (*.mpg;*.avi)|*.mpg;*.avi|AVI Videos (*.avi)|*.avi"
        << QStringList{"Videos (*.mpg *.avi)", "AVI Videos (*.avi)"};
    // A description without patterns in brackets gets them added from the pattern half.
    QTest::newRow("description without patterns") << "Videos|*.mpg;*.wmv" << QStringList{"Videos (*.mpg *.wmv)"};
    // *.* becomes *, so names without a dot match as well.
    QTest::newRow("star dot star is every name") << "All Files (*.*)|*.*" << QStringList{"All Files (*)"};
    // A trailing description with no pattern after it is dropped.
    QTest::newRow("odd piece left over") << "Videos|*.mpg|Other" << QStringList{"Videos (*.mpg)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestDialogs::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, filters);
    QCOMPARE(rt::nameFilters(filter), filters);
}

void TestDialogs::fileOpenGivesThePathAndShowsTheRequest()
{
    QTemporaryDir dir;
    QVERIFY(QFile(dir.filePath("clip.avi")).open(QIODevice::WriteOnly));
    rt::FileOpenRequest request;
    request.title = "Pick one";
    request.filter = "MPG Videos (*.mpg)|*.mpg|AVI Videos (*.avi)|*.avi";
    // filterIndex counts from 1, so 2 selects the AVI entry, which the dialog must show as its
    // chosen filter.
    request.filterIndex = 2;
    request.initialFolder = dir.path();
    QString title;
    QString filter;
    // Arranged before the call so the helper can answer the dialog the call opens.
    modaldialogs::chooseFile(dir.filePath("clip.avi"), &title, &filter);
    QCOMPARE(rt::showFileOpen(request, nullptr), dir.filePath("clip.avi"));
    QCOMPARE(title, QStringLiteral("Pick one"));
    QCOMPARE(filter, QStringLiteral("AVI Videos (*.avi)"));
}

void TestDialogs::fileOpenCancelledGivesNothing()
{
    rt::FileOpenRequest request;
    request.title = "Pick one";
    request.filter = "All Files (*.*)|*.*";
    // A starting folder that does not exist must not stop the dialog from opening and being
    // cancelled.
    request.initialFolder = "/no/such/folder";
    modaldialogs::cancel();
    QCOMPARE(rt::showFileOpen(request, nullptr), QString());
}

void TestDialogs::folderBrowser_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("given");
    // The data function returns before its rows run, so the folder is made on the heap and never
    // deleted to keep it in place for them.
    QTemporaryDir *dir = new QTemporaryDir; // lives for the whole run
    QVERIFY(QDir(dir->path()).mkdir("My Videos"));
    // The root comes back as "/" with no separator added or dropped.
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("a folder") << dir->filePath("My Videos") << dir->filePath("My Videos");
}

void TestDialogs::folderBrowser()
{
    QFETCH(QString, folder);
    QFETCH(QString, given);
    QString title;
    modaldialogs::chooseFolder(folder, &title);
    QCOMPARE(rt::browseForFolder("Browse for destination...", nullptr), given);
    QCOMPARE(title, QStringLiteral("Browse for destination..."));
}

void TestDialogs::folderBrowserCancelledGivesNothing()
{
    modaldialogs::cancel();
    QCOMPARE(rt::browseForFolder("Browse for destination...", nullptr), QString());
}

void TestDialogs::inputBox_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("given");
    QTest::newRow("default kept") << false << "My Videos" << "My Videos";
    QTest::newRow("other text") << false << "Holiday" << "Holiday";
    // An emptied field gives an empty string, the same result as cancelling; the two are not told
    // apart.
    QTest::newRow("emptied") << false << "" << "";
    QTest::newRow("cancelled") << true << "" << "";
}

void TestDialogs::inputBox()
{
    QFETCH(bool, cancelled);
    QFETCH(QString, typed);
    QFETCH(QString, given);
    QString title;
    QString shown;
    if (cancelled)
        modaldialogs::cancel(&title);
    else
        modaldialogs::typeText(typed, &title, &shown);
    QCOMPARE(rt::inputBox("Type a name.", "The title", "My Videos", nullptr), given);
    QCOMPARE(title, QStringLiteral("The title"));
    // A cancelled box records only the title, so the initial text is checked only when text was
    // typed.
    if (!cancelled)
        QCOMPARE(shown, QStringLiteral("My Videos"));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
