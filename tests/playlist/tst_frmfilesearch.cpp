/*
 * Tests a file-search dialog, frmFileSearch, by working its widgets. The dialog walks a folder
 * tree for names that match a pattern list, lists what it finds with a count, and hands the finds
 * to the playlist editor, frmFileLister. Each test builds a throwaway tree with WalkTree, opens
 * the dialog, points it at the tree with openFolder and starts a walk with clickStart. It then
 * checks the found list, the count label, the Frame3 caption, the recorded message boxes or the
 * editor's list. init and cleanup give each test a fresh sandbox and an empty message-box record,
 * and remove the dialog and editor afterwards. Tests that stop a walk midway act from a
 * whenFirstFound callback, which runs while the walk is still going.
 */
#include "platform/core/conversions.h"
#include "platform/core/filenamebytes.h"
#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "playlist/frmfilesearch.h"
#include "playlist/playlistfile.h"
#include "searchwindows.h"
#include "support/formcheck.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"
#include "walktree.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <optional>

#include <unistd.h>

using namespace searchwindows;

namespace {

// The pattern list the dialog starts with. After a walk and after Reset, the tests compare the
// file list's pattern and the search box text with it, and walkAlone uses it to get the full
// expected order.
const QString DesignPatterns = QStringLiteral("*.mpg;*.mpv;*.mpeg;*.avi;*.mpe;*.vid;*.wmv");
// Frame3's title with nothing added. Its trailing spaces are part of every exact comparison, and
// notes about unreadable folders or left-out names are appended after them.
const QString FrameCaption = QStringLiteral("Videos Found:                ");

// A tree whose walk takes many folders, so that it can be stopped midway.
bool makeLargeTree(WalkTree &tree)
{
    // Builds 30 top folders with 10 subfolders each and one file per subfolder, named from a*10+b.
    // For example, a=2 and b=3 give d2/e3/v23.mpg. It returns false on the first failing add, so
    // callers can wrap it in QVERIFY.
    for (int a = 0; a < 30; ++a) {
        for (int b = 0; b < 10; ++b) {
            if (!tree.add(QStringLiteral("d%1/e%2/v%3.mpg").arg(a).arg(b).arg(a * 10 + b).toUtf8()))
                return false;
        }
    }
    return true;
}

} // namespace

class TestFrmFileSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndPlace();
    void walkOrderFromAStartFolderWithAAndB();
    void emptyPatternBoxBecomesMpg();
    void everyControlStopsAWalk_data();
    void everyControlStopsAWalk();
    void startClickedBehindStopRunsNoSecondWalk();
    void secondWalkAppendsAndCountsOn();
    void unreadableFoldersAreNamedInTheFrameCaption();
    void namesWithLineBreaksAreLeftOutWithACount();
    void bytesThatAreNotUtf8ReachThePlaylistUnchanged();
    void doubleClickAddsEvenWhenAlreadyThere();
    void addAllFiles_data();
    void addAllFiles();
    void fullFoundListStopsWithTheMessage();
    void invalidPatternKeystrokeIsTakenBack();
    void resetClearsAndGoesBackToTheRoot();
    void highlightedFolderIsOpenedBeforeAWalk();
    void driveThatCannotOpenGoesBackSilently();
    void helpMenu();
    void openedModallyByThePlaylistEditor();

private:
    frmFileSearch *openShown();
    template<class T>
    T *control(const char *name) const
    {
        return forms::control<T>(m_form, name);
    }

    // Optional so that init can build a new sandbox for each test and cleanup can tear it down
    // with reset.
    std::optional<testkit::Sandbox> m_sandbox;
    // A QPointer turns null when the dialog is destroyed some other way, such as through its
    // parent editor. Deleting it in cleanup then does nothing.
    QPointer<frmFileSearch> m_form;
    // Tests read each recorded box's title, text and style. init clears it, so each test sees only
    // its own boxes.
    testkit::MessageBoxRecorder m_boxes;
};

void TestFrmFileSearch::initTestCase()
{
    // Set once before any test and again in init, so that closing the last open form inside a test
    // does not end the run.
    forms::quitWhenNoneLoaded(false);
}

void TestFrmFileSearch::init()
{
    // A fresh sandbox per test. A test fails at once if the sandbox could not be set up.
    m_sandbox.emplace();
    QVERIFY(m_sandbox->isValid());
    forms::quitWhenNoneLoaded(false);
    m_boxes.clear();
}

void TestFrmFileSearch::cleanup()
{
    // Order matters. The dialog goes first because it may be a child of the editor, then the
    // editor is unloaded. Deferred deletes are flushed so that deleteLater'd widgets are gone
    // before the sandbox is removed.
    delete m_form;
    frmFileLister::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_sandbox.reset();
}

frmFileSearch *TestFrmFileSearch::openShown()
{
    // Returns nullptr if the window never becomes exposed, so each caller checks the result with
    // QVERIFY.
    m_form = new frmFileSearch();
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form))
        return nullptr;
    return m_form;
}

void TestFrmFileSearch::layoutAndPlace()
{
    frmFileSearch *form = openShown();
    QVERIFY(form);
    // Compares the live controls with the dialog's design description and reports each difference
    // on its own line.
    const QStringList differences = formcheck::differences(form, frmFileSearch::design());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    QCOMPARE(form->windowTitle(), QStringLiteral("Search Entire System For Fideo Files"));
    QVERIFY(control<QPushButton>("cmdSearch")->isDefault());
    QCOMPARE(control<DirListBox>("dirList")->path(), QStringLiteral("/"));
    QCOMPARE(control<DriveListBox>("drvList")->drive(), QStringLiteral("/"));

    // Centred across, a fifth of the free height down (placed as it loads,
    // before the window system adds its frame).
    const QRect frame = form->frameGeometry();
    const QSize screen = rt::screenPixels();
    // The allowed error is the frame's extra height plus one, because the dialog places itself
    // before its frame exists. For example, a 530-pixel frame around a 500-pixel client area gives
    // a slack of 31.
    const int frameSlack = frame.height() - form->height() + 1;
    QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= frameSlack);
    QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 5) <= frameSlack);
    // Rules out vertical centring. On a 1080-pixel screen with a 530-pixel frame, a fifth of the
    // free height is 110 and half is 275. The gap of 165 exceeds 4 × 31 = 124.
    QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) > 4 * frameSlack);
}

void TestFrmFileSearch::walkOrderFromAStartFolderWithAAndB()
{
    WalkTree tree;
    // notes.txt matches no pattern, and B/b.MPG checks that matching ignores case.
    QVERIFY(tree.add({"root.mpg", "notes.txt", "A/a.avi", "A/A1/a1.wmv", "B/b.MPG", "B/B1/b1.mpeg", "B/B2/b2.vid"}));
    frmFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());
    clickStart(form);

    // Each entry has one separator after its folder.
    QCOMPARE(found(form), tree.pathsOf({"B/B2/b2.vid", "B/B1/b1.mpeg", "B/b.MPG", "A/A1/a1.wmv", "A/a.avi", "root.mpg"}));
    // The label shows rt::str of the count, which puts a space before a positive number. Reset
    // shows "0" without one.
    QCOMPARE(control<QLabel>("lblCount")->text(), QStringLiteral(" 6"));
    QCOMPARE(control<QGroupBox>("Frame3")->title(), FrameCaption);
    // After a walk, Start Search (cmdSearch) is shown again and Stop (cmdExit) is hidden.
    QVERIFY(control<QPushButton>("cmdSearch")->isVisible());
    QVERIFY(!control<QPushButton>("cmdExit")->isVisible());
    // The lists are back at the start folder.
    QCOMPARE(control<DirListBox>("dirList")->path(), tree.path());
    // Both lists return to the start folder, and the file list gets the design patterns back.
    QCOMPARE(control<FileListBox>("filList")->path(), tree.path());
    QCOMPARE(control<FileListBox>("filList")->pattern(), DesignPatterns);
}

void TestFrmFileSearch::emptyPatternBoxBecomesMpg()
{
    WalkTree tree;
    QVERIFY(tree.add({"a.mpg", "b.avi", "c.MPG"}));
    frmFileSearch *form = openShown();
    QVERIFY(form);
    // With the box empty, the walk fills in *.mpg. So b.avi, which the design patterns would
    // match, is not found, while c.MPG is.
    control<QLineEdit>("txtSearchSpec")->clear();
    openFolder(form, tree.path());
    clickStart(form);
    QCOMPARE(control<QLineEdit>("txtSearchSpec")->text(), QStringLiteral("*.mpg"));
    QCOMPARE(control<FileListBox>("filList")->pattern(), QStringLiteral("*.mpg"));
    QCOMPARE(found(form), tree.pathsOf({"a.mpg", "c.MPG"}));
}

void TestFrmFileSearch::everyControlStopsAWalk_data()
{
    // how is a control's object name, or one of the words lstFoundFiles, mnuExit or close. closes
    // says whether the dialog ends. keepsFinds says whether the entries found so far stay in the
    // list.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("keepsFinds");

    QTest::newRow("Stop Search") << "cmdExit" << false << true;
    QTest::newRow("a click on a found entry") << "lstFoundFiles" << false << true;
    QTest::newRow("Reset / Clear") << "cmdReset" << false << false;
    QTest::newRow("Finished") << "Command1" << true << true;
    QTest::newRow("Cancel") << "Command2" << true << true;
    QTest::newRow("File, Exit") << "mnuExit" << true << true;
    QTest::newRow("the close box") << "close" << true << true;
}

void TestFrmFileSearch::everyControlStopsAWalk()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);
    QFETCH(bool, keepsFinds);

    WalkTree tree;
    QVERIFY(makeLargeTree(tree));
    // The uninterrupted walk. A stopped walk must yield a strict prefix of it.
    const QStringList whole = walkAlone(tree.path(), DesignPatterns);
    frmFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());

    bool walkingWhenClicked = false;
    bool walkOverWhenClosed = false;
    // finished fires while the dialog is closing. isVisibleTo is used because isVisible would
    // already be false for a hidden window.
    connect(form, &QDialog::finished, this, [&] {
        walkOverWhenClosed = control<QPushButton>("cmdSearch")->isVisibleTo(form)
                             && !control<QPushButton>("cmdExit")->isVisibleTo(form);
    });
    whenFirstFound(form, [&] {
        // Seeing Stop visible at this moment shows that the walk was still running when the
        // control was used.
        walkingWhenClicked = control<QPushButton>("cmdExit")->isVisible();
        if (how == u"lstFoundFiles")
            clickFound(form, 0);
        else if (how == u"mnuExit")
            control<QAction>("mnuExit")->trigger();
        else if (how == u"close")
            form->close();
        else
            QTest::mouseClick(control<QPushButton>(how.toLatin1().constData()), Qt::LeftButton);
    });
    clickStart(form);

    QVERIFY(walkingWhenClicked);
    const QStringList entries = found(form);
    if (keepsFinds) {
        QVERIFY(!entries.isEmpty());
        // A full-length list would mean the control did not stop the walk.
        QVERIFY2(entries.size() < whole.size(), "the walk went on to the end");
        QCOMPARE(entries, whole.mid(0, entries.size()));
        // The count label agrees with the entries that were kept, formatted the same way as by the
        // dialog.
        QCOMPARE(control<QLabel>("lblCount")->text(), rt::str(double(entries.size())));
    } else {
        QVERIFY(entries.isEmpty());
        QCOMPARE(control<QLabel>("lblCount")->text(), QStringLiteral("0"));
    }
    // Rows that close the dialog must also have left it in the idle state, with Start shown and
    // Stop hidden, by the time finished fired.
    QCOMPARE(form->isVisible(), !closes);
    if (closes)
        QVERIFY2(walkOverWhenClosed, "the window closed while its walk ran");
    else
        QVERIFY(control<QPushButton>("cmdSearch")->isVisible() && !control<QPushButton>("cmdExit")->isVisible());
}

void TestFrmFileSearch::startClickedBehindStopRunsNoSecondWalk()
{
    WalkTree tree;
    QVERIFY(makeLargeTree(tree));
    const QStringList whole = walkAlone(tree.path(), DesignPatterns);
    frmFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());
    // Both clicks arrive before the walk reaches its next folder.
    whenFirstFound(form, [&] {
        QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdSearch"), Qt::LeftButton);
    });
    clickStart(form);
    const QStringList entries = found(form);
    // A second walk started by the Start click would either append entries or reach the whole
    // list. A strict prefix shows that neither happened.
    QVERIFY(entries.size() < whole.size());
    QCOMPARE(entries, whole.mid(0, entries.size()));
}

void TestFrmFileSearch::secondWalkAppendsAndCountsOn()
{
    WalkTree first;
    WalkTree second;
    QVERIFY(first.add({"x/1.mpg", "2.avi"}));
    QVERIFY(second.add({"3.wmv", "4.mpg", "5.mpe"}));
    frmFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, first.path());
    clickStart(form);
    // Two matches: x/1.mpg and 2.avi.
    QCOMPARE(control<QLabel>("lblCount")->text(), QStringLiteral(" 2"));
    openFolder(form, second.path());
    clickStart(form);
    // The second walk appends below the first walk's entries, and the count carries on from 2 to
    // 5.
    QCOMPARE(found(form), first.pathsOf({"x/1.mpg", "2.avi"}) + second.pathsOf({"3.wmv", "4.mpg", "5.mpe"}));
    QCOMPARE(control<QLabel>("lblCount")->text(), QStringLiteral(" 5"));

    // The same folder again lists its files again.
    clickStart(form);
    // The folder list still points at the second tree, so its 3 files are added again: 5 + 3 = 8.
    QCOMPARE(found(form).size(), 8);
    QCOMPARE(control<QLabel>("lblCount")->text(), QStringLiteral(" 8"));
}

void TestFrmFileSearch::unreadableFoldersAreNamedInTheFrameCaption()
{
    // Running as root, the test makes B/secret mode 0 and C mode 0700, which leaves both
    // unreadable to another user. It then reruns this same test function as nobody, passing the
    // tree through the environment. It passes only if the child exits with 0 and prints its PASS
    // line.
    if (::geteuid() == 0) {
        // Root reads every folder; the window runs again as a user who cannot.
        WalkTree tree;
        QVERIFY(tree.add({"A/a.mpg", "B/secret/s.mpg", "C/c.mpg", "top.mpg"}));
        QVERIFY(tree.setMode("B/secret", 0));
        QVERIFY(tree.setMode("C", 0700));
        QProcessEnvironment env;
        env.insert(QStringLiteral("QUORLIX_TEST_TREE"), tree.path());
        QByteArray output;
        const int status = runTestAsNobody(QString::fromLatin1(QTest::currentTestFunction()), env, &output);
        QVERIFY2(status == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestFrmFileSearch::unreadableFoldersAreNamedInTheFrameCaption()"),
                 output.constData());
        return;
    }
    // Outside root, the test runs only as the child started above. Otherwise it skips.
    if (!runsAsNobodyChild())
        QSKIP("needs a tree made by root for this user");

    const QString root = qEnvironmentVariable("QUORLIX_TEST_TREE");
    frmFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, root);
    clickStart(form);
    // Only the readable files are found. s.mpg and c.mpg sit in the two blocked folders, which the
    // caption counts.
    QCOMPARE(found(form), QStringList({root + QStringLiteral("/A/a.mpg"), root + QStringLiteral("/top.mpg")}));
    auto *frame = control<QGroupBox>("Frame3");
    QCOMPARE(frame->title(), FrameCaption + QStringLiteral(" (2 folders could not be read)"));

    // A walk that meets none says nothing; so does Reset.
    openFolder(form, root + QStringLiteral("/A"));
    clickStart(form);
    QCOMPARE(frame->title(), FrameCaption);
    openFolder(form, root);
    clickStart(form);
    // Walking the root again brings the note back, and Reset then clears it.
    QVERIFY(frame->title() != FrameCaption);
    QTest::mouseClick(control<QPushButton>("cmdReset"), Qt::LeftButton);
    QCOMPARE(frame->title(), FrameCaption);
}

void TestFrmFileSearch::namesWithLineBreaksAreLeftOutWithACount()
{
    WalkTree tree;
    // The name with an embedded newline is dropped and counted in the caption. ok.mpg is listed.
    QVERIFY(tree.add({"a\nb.mpg", "ok.mpg"}));
    frmFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());
    clickStart(form);
    QCOMPARE(found(form), tree.pathsOf({"ok.mpg"}));
    QCOMPARE(control<QGroupBox>("Frame3")->title(), FrameCaption + QStringLiteral(" (1 name with a line break left out)"));
}

void TestFrmFileSearch::bytesThatAreNotUtf8ReachThePlaylistUnchanged()
{
    WalkTree tree;
    // Both names hold bytes that are not valid UTF-8: one in a file name and one in a folder name.
    QVERIFY(tree.add({"caf\xe9.mpg", "d\xff/x.avi"}));
    frmFileLister *editor = frmFileLister::get();
    m_form = new frmFileSearch(editor);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    openFolder(m_form, tree.path());
    clickStart(m_form);
    QCOMPARE(found(m_form).size(), 2);
    // Command3 adds every found entry to the editor, which is the dialog's parent here.
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(editor->listCount(), 2);
    QCOMPARE(editor->listItem(0), found(m_form).at(0));

    // Saved by the editor, each entry is the file's own bytes.
    delete m_form;
    editor->show();
    // The editor's Command1 click is followed by reading PlaylistFile::defaultPath, so the entries
    // must have been written there.
    QTest::mouseClick(forms::control<QPushButton>(editor, "Command1"), Qt::LeftButton);
    QFile file(PlaylistFile::defaultPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray root = QFile::encodeName(tree.path());
    // Each entry must sit between CRLF pairs and must carry the original name bytes under the
    // encoded tree path.
    QVERIFY2(bytes.contains("\r\n" + root + "/d\xff/x.avi\r\n"), bytes.constData());
    QVERIFY2(bytes.contains("\r\n" + root + "/caf\xe9.mpg\r\n"), bytes.constData());
}

void TestFrmFileSearch::doubleClickAddsEvenWhenAlreadyThere()
{
    WalkTree tree;
    QVERIFY(tree.add({"a.mpg", "b.mpg"}));
    frmFileLister *editor = frmFileLister::get();
    auto *order = forms::control<QRadioButton>(editor, "optInOrderOfSelection");
    auto *random = forms::control<QRadioButton>(editor, "optInRandomOrder");
    // A snapshot of the editor's order options. Adding by double-click must leave them exactly as
    // they were.
    const auto options = [&] {
        return QList<bool>{order->isChecked(), order->isEnabled(), random->isChecked(), random->isEnabled()};
    };
    const QList<bool> before = options();
    m_form = new frmFileSearch(editor);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    openFolder(m_form, tree.path());
    clickStart(m_form);

    // Double-clicks on rows 1, 1 and 0 give b, b, a in the editor, so a duplicate is kept.
    clickFound(m_form, 1, true);
    clickFound(m_form, 1, true);
    clickFound(m_form, 0, true);
    QCOMPARE(editor->listCount(), 3);
    QCOMPARE(editor->listItem(0), tree.pathOf("b.mpg"));
    QCOMPARE(editor->listItem(1), tree.pathOf("b.mpg"));
    QCOMPARE(editor->listItem(2), tree.pathOf("a.mpg"));
    QCOMPARE(options(), before);
}

void TestFrmFileSearch::addAllFiles_data()
{
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<bool>("randomSelected");

    // With nothing found, Command3 shows one information box. With three files, random order ends
    // up selected. With four, it does not.
    QTest::newRow("nothing found: the message") << QList<QByteArray>{} << false;
    QTest::newRow("three: random order") << QList<QByteArray>{"1.mpg", "2.mpg", "3.mpg"} << true;
    QTest::newRow("four: order of selection") << QList<QByteArray>{"1.mpg", "2.mpg", "3.mpg", "4.mpg"} << false;
}

void TestFrmFileSearch::addAllFiles()
{
    QFETCH(QList<QByteArray>, files);
    QFETCH(bool, randomSelected);

    WalkTree tree;
    for (const QByteArray &file : files)
        QVERIFY(tree.add(file));
    frmFileLister *editor = frmFileLister::get();
    m_form = new frmFileSearch(editor);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    openFolder(m_form, tree.path());
    clickStart(m_form);
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);

    QStringList entries;
    for (int i = 0; i < editor->listCount(); ++i)
        entries.append(editor->listItem(i));
    // The editor's list equals the found list in every row; both are empty when nothing was found.
    QCOMPARE(entries, found(m_form));
    if (files.isEmpty()) {
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, QStringLiteral("'Videos Found' File List Must Be Populated With Filenames"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("Use this button to add all of the files in the 'Videos Found' list box to the "
                                                 "file list box in the window behind this search window."));
        QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    } else {
        QVERIFY(m_boxes.isEmpty());
    }
    QCOMPARE(forms::control<QRadioButton>(editor, "optInRandomOrder")->isChecked(), randomSelected);
}

void TestFrmFileSearch::fullFoundListStopsWithTheMessage()
{
    WalkTree tree;
    QVERIFY(tree.add({"B/1.mpg", "B/2.mpg", "B/3.mpg", "A/4.mpg"}));
    frmFileSearch *form = openShown();
    QVERIFY(form);
    // A list two short of full.
    auto *list = control<QListWidget>("lstFoundFiles");
    QStringList filler;
    // 32765 filler entries plus 2 finds reach the 32767-entry limit. The walk visits B before A,
    // so only B/1.mpg and B/2.mpg fit before the walk stops with the message.
    for (int i = 0; i < 32765; ++i)
        filler.append(QStringLiteral("/f%1.mpg").arg(i));
    list->addItems(filler);
    openFolder(form, tree.path());
    clickStart(form);

    QCOMPARE(list->count(), 32767);
    QCOMPARE(found(form).mid(32765), tree.pathsOf({"B/1.mpg", "B/2.mpg"}));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("The list box is full or you have run out of memory. Searching has been "
                                             "discontinued.  Please select folders one at a time or drill deeper into "
                                             "the directory tree to continue search."));
    QCOMPARE(m_boxes[0].title, rt::AppTitle);
    QCOMPARE(m_boxes[0].style, int(rt::MsgBoxOkOnly));
    QVERIFY(control<QPushButton>("cmdSearch")->isVisible());
}

void TestFrmFileSearch::invalidPatternKeystrokeIsTakenBack()
{
    frmFileSearch *form = openShown();
    QVERIFY(form);
    auto *text = control<QLineEdit>("txtSearchSpec");
    auto *files = control<FileListBox>("filList");
    text->setFocus();
    text->setText(QStringLiteral("*.av"));
    // Moves the cursor to the end without selecting, so the next keystroke appends to "*.av".
    text->end(false);
    QTest::keyClick(text, Qt::Key_I);
    QCOMPARE(files->pattern(), QStringLiteral("*.avi"));
    // A slash makes the pattern invalid. The keystroke is taken back after the event, hence
    // QTRY_COMPARE, and the file list keeps *.avi.
    QTest::keyClick(text, Qt::Key_Slash);
    QTRY_COMPARE(text->text(), QStringLiteral("*.avi"));
    QCOMPARE(files->pattern(), QStringLiteral("*.avi"));
}

void TestFrmFileSearch::resetClearsAndGoesBackToTheRoot()
{
    WalkTree tree;
    QVERIFY(tree.add({"a.avi"}));
    frmFileSearch *form = openShown();
    QVERIFY(form);
    control<QLineEdit>("txtSearchSpec")->setText(QStringLiteral("*.avi"));
    openFolder(form, tree.path());
    clickStart(form);
    QCOMPARE(found(form).size(), 1);

    QTest::mouseClick(control<QPushButton>("cmdReset"), Qt::LeftButton);
    QVERIFY(found(form).isEmpty());
    QCOMPARE(control<QLabel>("lblCount")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>("txtSearchSpec")->text(), DesignPatterns);
    QCOMPARE(control<DirListBox>("dirList")->path(), QStringLiteral("/"));
    // Reset also gives the pattern box the focus.
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("txtSearchSpec"));
    // The box's whole text is selected when it gets the focus.
    QTRY_COMPARE(control<QLineEdit>("txtSearchSpec")->selectedText(), DesignPatterns);
}

void TestFrmFileSearch::highlightedFolderIsOpenedBeforeAWalk()
{
    WalkTree tree;
    QVERIFY(tree.add({"A/a.mpg", "B/b.mpg"}));
    frmFileSearch *form = openShown();
    QVERIFY(form);
    auto *folders = control<DirListBox>("dirList");
    openFolder(form, tree.path());
    // Setting the current item only highlights a folder; it does not open it.
    const auto highlight = [&](const QString &name) {
        const QList<QListWidgetItem *> items = folders->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        folders->setCurrentItem(items.first());
    };

    // Start Search with a folder only highlighted opens it and walks nothing.
    highlight(QStringLiteral("B"));
    // The first click only opens the highlighted folder B. The second click walks it.
    control<QPushButton>("cmdSearch")->click();
    QCOMPARE(folders->path(), tree.pathOf("B"));
    QVERIFY(found(form).isEmpty());
    control<QPushButton>("cmdSearch")->click();
    QCOMPARE(found(form), tree.pathsOf({"B/b.mpg"}));

    // Leaving the folder list opens the highlighted folder too.
    openFolder(form, tree.path());
    folders->setFocus();
    highlight(QStringLiteral("A"));
    // A tab-style focus change away from the folder list opens the highlighted folder.
    control<QLineEdit>("txtSearchSpec")->setFocus(Qt::TabFocusReason);
    QCOMPARE(folders->path(), tree.pathOf("A"));
}

void TestFrmFileSearch::driveThatCannotOpenGoesBackSilently()
{
    WalkTree tree;
    frmFileSearch *form = openShown();
    QVERIFY(form);
    auto *drives = control<DriveListBox>("drvList");
    // The second volume's path is never created in the tree, so switching to it fails.
    drives->setVolumes({{QStringLiteral("/"), QStringLiteral("root")}, {tree.pathOf("gone"), QStringLiteral("gone")}});
    drives->setDrive(QStringLiteral("/"));
    openFolder(form, QStringLiteral("/tmp"));
    drives->setCurrentIndex(1);
    // The folder list stays put, the drive box goes back to "/", and no message box is shown.
    QCOMPARE(control<DirListBox>("dirList")->path(), QStringLiteral("/tmp"));
    QCOMPARE(drives->drive(), QStringLiteral("/"));
    QVERIFY(m_boxes.isEmpty());
}

void TestFrmFileSearch::helpMenu()
{
    QVERIFY(openShown());
    // Help shows one information box, whose text is checked only at its start and end.
    control<QAction>("mnuHelp")->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Quorlix Software Video Screensaver"));
    QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("This utility is designed to help find all of the video files")));
    QVERIFY(m_boxes[0].text.endsWith(QStringLiteral("Click the 'Finished' button to return to the Play List Configurator.")));
}

void TestFrmFileSearch::openedModallyByThePlaylistEditor()
{
    frmFileLister *editor = frmFileLister::get();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QStringList opened;
    // Runs inside the modal loop. It records whether the editor owns the dialog, then clicks
    // Finished (Command1) to end that loop.
    const auto closeSearch = [&] {
        auto *search = qobject_cast<frmFileSearch *>(QApplication::activeModalWidget());
        if (!search)
            return;
        opened.append(search->parentWidget() == editor ? QStringLiteral("owned") : QStringLiteral("not owned"));
        QTest::mouseClick(forms::control<QPushButton>(search, "Command1"), Qt::LeftButton);
    };
    // Queued before the modal open, so it fires only once the dialog's modal loop is running. Both
    // Command3 and the Search Drives menu item must open a dialog owned by the editor.
    QTimer::singleShot(0, editor, closeSearch);
    QTest::mouseClick(forms::control<QPushButton>(editor, "Command3"), Qt::LeftButton);
    QTimer::singleShot(0, editor, closeSearch);
    forms::control<QAction>(editor, "mnuSearchDrives")->trigger();
    QCOMPARE(opened, QStringList({QStringLiteral("owned"), QStringLiteral("owned")}));
}

// Expands to the main function that creates the QApplication and runs every private slot above as
// a test.
QTEST_MAIN(TestFrmFileSearch)
#include "tst_frmfilesearch.moc"
