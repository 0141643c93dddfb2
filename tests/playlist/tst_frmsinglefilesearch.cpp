/*
 * Tests the single-file search window end to end. Each test builds a folder tree with WalkTree and
 * opens a fresh window with openShown. It then uses the searchwindows helpers to open a folder,
 * start the search and click results, and checks the found list, the saved video-file setting and
 * the message boxes held in m_boxes. init gives every test its own Sandbox and an empty box list,
 * and cleanup tears the window and file lister down before the sandbox goes, so no window, setting
 * or box carries into the next test.
 */
#include "platform/dirlistbox.h"
#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "playlist/frmsinglefilesearch.h"
#include "searchwindows.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/formcheck.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"
#include "walktree.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace searchwindows;

namespace {

// The expected full walk in everyControlStopsAWalkBeforeClosing is built with these patterns and
// compared prefix by prefix with the window's list, so they must match what the window searches
// for or the comparison fails for the wrong reason.
const QString DesignPatterns = QStringLiteral("*.mpg;*.mpv;*.mpeg;*.avi;*.mpe;*.vid;*.wmv");

} // namespace

class TestFrmSingleFileSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndPlace();
    void walkAsTheDriveSearchDoes();
    void closeAndSave_data();
    void closeAndSave();
    void closingWithoutSavingWritesNothing_data();
    void closingWithoutSavingWritesNothing();
    void everyControlStopsAWalkBeforeClosing_data();
    void everyControlStopsAWalkBeforeClosing();
    void doubleClickIsOnlyAClick();
    void helpMenu();

private:
    frmSingleFileSearch *openShown();
    QString videoFile() const;
    template<class T>
    T *control(const char *name) const
    {
        // Looks a child up by object name on the current window; m_form must already be set by
        // openShown.
        return forms::control<T>(m_form, name);
    }

    // Optional so that init can build a fresh sandbox per test and cleanup can destroy it once the
    // window is gone.
    std::optional<testkit::Sandbox> m_sandbox;
    // A QPointer becomes null if the window is destroyed, so the delete in cleanup does nothing
    // when no window was opened or it is already gone.
    QPointer<frmSingleFileSearch> m_form;
    // Collects every message box raised during a test as text, title and style; emptied in init,
    // so counts are per test.
    testkit::MessageBoxRecorder m_boxes;
};

void TestFrmSingleFileSearch::initTestCase()
{
    // Set here before any window exists and again in init, so each test starts from the same
    // setting whatever an earlier test's windows did.
    forms::quitWhenNoneLoaded(false);
}

void TestFrmSingleFileSearch::init()
{
    m_sandbox.emplace();
    QVERIFY(m_sandbox->isValid());
    forms::quitWhenNoneLoaded(false);
    m_boxes.clear();
}

void TestFrmSingleFileSearch::cleanup()
{
    // The order matters: the window and file lister go first, then posted deferred deletions are
    // delivered so objects freed with deleteLater are gone before the sandbox they may write
    // settings into is removed.
    delete m_form;
    frmFileLister::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_sandbox.reset();
}

frmSingleFileSearch *TestFrmSingleFileSearch::openShown()
{
    m_form = new frmSingleFileSearch();
    m_form->show();
    // Returns null if the window never appeared, so each caller's QVERIFY(form) fails the test
    // instead of clicking an unmapped window.
    if (!QTest::qWaitForWindowExposed(m_form))
        return nullptr;
    return m_form;
}

QString TestFrmSingleFileSearch::videoFile() const
{
    return GetSetting(settings::Application, settings::Section, settings::VideoFile.keyName(), QStringLiteral("<none>"));
}

void TestFrmSingleFileSearch::layoutAndPlace()
{
    frmSingleFileSearch *form = openShown();
    QVERIFY(form);
    const QStringList differences = formcheck::differences(form, frmSingleFileSearch::design());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    QVERIFY(control<QPushButton>("cmdSearch")->isDefault());
    // The directory list starts at the root folder before any folder is opened.
    QCOMPARE(control<DirListBox>("dirList")->path(), QStringLiteral("/"));

    // Centred both ways (placed as it loads, before the window system adds
    // its frame).
    const QRect frame = form->frameGeometry();
    const QSize screen = rt::screenPixels();
    // Frame height minus client height is the title bar and borders, plus one pixel for the
    // halving below; e.g. a 530 px frame around a 500 px client gives 31 px slack, so with a 1920
    // px screen and a 600 px frame, a left edge from 629 to 691 passes.
    const int frameSlack = frame.height() - form->height() + 1;
    QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= frameSlack);
    QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= frameSlack);
}

void TestFrmSingleFileSearch::walkAsTheDriveSearchDoes()
{
    WalkTree tree;
    QVERIFY(tree.add({"top.avi", "A/a.mpg", "B/B1/b1.wmv", "B/b.mpeg", "B/skip.txt"}));
    frmSingleFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());
    clickStart(form);
    // Subfolders come in reverse name order (B before A), a subfolder's own subfolders before its
    // files, and the start folder's own file last; skip.txt matches no pattern.
    QCOMPARE(found(form), tree.pathsOf({"B/B1/b1.wmv", "B/b.mpeg", "A/a.mpg", "top.avi"}));
    // The count label keeps a leading blank and the group title trailing blanks, so both are
    // compared exactly.
    QCOMPARE(control<QLabel>("lblCount")->text(), QStringLiteral(" 4"));
    QCOMPARE(control<QGroupBox>("Frame3")->title(), QStringLiteral("Video files found:          "));
}

void TestFrmSingleFileSearch::closeAndSave_data()
{
    QTest::addColumn<int>("row");
    // Row 1 is one.mpg, because the walk lists deep/er/two.avi first and the start folder's own
    // file after it.
    QTest::newRow("an entry selected: written whole") << 1;
    QTest::newRow("none selected: the message, nothing written") << -1;
}

void TestFrmSingleFileSearch::closeAndSave()
{
    QFETCH(int, row);
    WalkTree tree;
    QVERIFY(tree.add({"one.mpg", "deep/er/two.avi"}));
    frmSingleFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());
    clickStart(form);
    QCOMPARE(found(form).size(), 2);
    if (row >= 0)
        clickFound(form, row);
    // In both rows this button closes the window, as the final check shows.
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);

    if (row >= 0) {
        QCOMPARE(videoFile(), tree.pathOf("one.mpg"));
        QVERIFY(m_boxes.isEmpty());
    } else {
        // With no selection the setting keeps its default and one information box explains why.
        QCOMPARE(videoFile(), QStringLiteral("<none>"));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, QStringLiteral("No video file was selected."));
        QCOMPARE(m_boxes[0].title, QStringLiteral("No selection made."));
        QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    }
    QVERIFY(!form->isVisible());
}

void TestFrmSingleFileSearch::closingWithoutSavingWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cmdCancel";
    QTest::newRow("File, Exit") << "mnuExit";
    QTest::newRow("the close box") << "close";
}

void TestFrmSingleFileSearch::closingWithoutSavingWritesNothing()
{
    QFETCH(QString, how);
    WalkTree tree;
    QVERIFY(tree.add({"one.mpg"}));
    frmSingleFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());
    clickStart(form);
    // An entry is selected before closing, so the unchanged setting shows that only the save
    // button writes it.
    clickFound(form, 0);
    if (how == u"mnuExit")
        control<QAction>("mnuExit")->trigger();
    else if (how == u"close")
        form->close();
    else
        QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(videoFile(), QStringLiteral("<none>"));
    QVERIFY(m_boxes.isEmpty());
}

void TestFrmSingleFileSearch::everyControlStopsAWalkBeforeClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Stop Search") << "cmdExit" << false;
    QTest::newRow("a click on a found entry") << "lstFoundFiles" << false;
    QTest::newRow("Reset / Clear") << "cmdReset" << false;
    QTest::newRow("Close and Save Filename") << "Command1" << true;
    QTest::newRow("Cancel") << "cmdCancel" << true;
    QTest::newRow("File, Exit") << "mnuExit" << true;
    QTest::newRow("the close box") << "close" << true;
}

void TestFrmSingleFileSearch::everyControlStopsAWalkBeforeClosing()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);

    WalkTree tree;
    // 300 folders make the walk long enough that the action taken at the first result lands while
    // it is still running.
    for (int a = 0; a < 30; ++a) {
        for (int b = 0; b < 10; ++b)
            QVERIFY(tree.add(QStringLiteral("d%1/e%2/v.mpg").arg(a).arg(b).toUtf8()));
    }
    // The reference list comes from a walk with no window, run to its end.
    const QStringList whole = walkAlone(tree.path(), DesignPatterns);
    frmSingleFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());

    bool walkOverWhenClosed = false;
    // Records the button state at the moment the dialog finishes: Start shown and Stop hidden
    // means the walk had ended before the window closed.
    connect(form, &QDialog::finished, this, [&] {
        walkOverWhenClosed = control<QPushButton>("cmdSearch")->isVisibleTo(form)
                             && !control<QPushButton>("cmdExit")->isVisibleTo(form);
    });
    // The action runs as soon as the first entry is found, so it always meets a walk in progress.
    whenFirstFound(form, [&] {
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

    const QStringList entries = found(form);
    // Fewer entries than the full walk proves the action stopped it; the next check proves the
    // entries kept are its start, in order.
    QVERIFY2(entries.size() < whole.size(), "the walk went on to the end");
    QCOMPARE(entries, whole.mid(0, entries.size()));
    QCOMPARE(form->isVisible(), !closes);
    if (closes)
        QVERIFY2(walkOverWhenClosed, "the window closed while its walk ran");
    // Nothing was selected when Close and Save was clicked.
    QCOMPARE(videoFile(), QStringLiteral("<none>"));
    // Only Close and Save raises a box, the no-selection message; the other controls raise none.
    QCOMPARE(m_boxes.size(), how == u"Command1" ? 1 : 0);
}

void TestFrmSingleFileSearch::doubleClickIsOnlyAClick()
{
    WalkTree tree;
    QVERIFY(tree.add({"one.mpg"}));
    frmSingleFileSearch *form = openShown();
    QVERIFY(form);
    openFolder(form, tree.path());
    clickStart(form);
    // The last argument makes it a double click; it must neither open the file lister nor close
    // the window, only select.
    clickFound(form, 0, true);
    QVERIFY(!frmFileLister::isLoaded());
    QVERIFY(form->isVisible());
    QCOMPARE(videoFile(), QStringLiteral("<none>"));
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    // The selection made by the double click is what the save button writes.
    QCOMPARE(videoFile(), tree.pathOf("one.mpg"));
}

void TestFrmSingleFileSearch::helpMenu()
{
    QVERIFY(openShown());
    control<QAction>("mnuHelp")->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Quorlix Software Video Screensaver"));
    QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    // Only the end of the help text is checked; the title and the information style are checked
    // exactly.
    QVERIFY(m_boxes[0].text.endsWith(QStringLiteral(
        "Click the filename in the list that you wish to use in the screensaver.  Next, Click the 'Close and Save "
        "Filename' button to use that file in the program.")));
}

QTEST_MAIN(TestFrmSingleFileSearch)
#include "tst_frmsinglefilesearch.moc"
