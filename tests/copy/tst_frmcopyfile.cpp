/*
 * Drives the frmCopyFile window through its steps the way a user would. Step 1 picks the source in
 * a file dialog, step 2 picks the destination folder, step 3 is Copy, step 4 is the default-movie
 * box, step 5 is Finished, and Cancel sits beside them. Window finds controls by object name.
 * modaldialogs scripts the next modal dialog before the click that opens it, and the
 * MessageBoxRecorder records every message box and supplies queued answers. Each test gets a fresh
 * Sandbox with "cd" and "hd" folders and reads back stored settings through stored. The launcher
 * hook counts how often closing the window shows the launcher.
 */
#include "copy/copyforms.h"
#include "copy/copytexts.h"
#include "copy/frmcopyfile.h"
#include "copytestsupport.h"
#include "support/sandbox.h"
#include "platform/forms.h"
#include "platform/units.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/formcheck.h"
#include "support/modaldialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace copytest;

namespace {

QString stored(const settings::Key &key)
{
    // Reads an application setting; "<missing>" stands for a key that was never written.
    return GetSetting(settings::Application, *key.section, key.keyName(), QStringLiteral("<missing>"));
}

// The window as its user meets it.
struct Window
{
    // A QPointer becomes null once the form deletes itself, which is how the tests detect that the
    // window has closed.
    QPointer<frmCopyFile> form = new frmCopyFile();
    QPushButton *button(const char *name) const { return forms::control<QPushButton>(form, name); }
    QLineEdit *text(const char *name) const { return forms::control<QLineEdit>(form, name); }
    QCheckBox *box() const { return forms::control<QCheckBox>(form, "chkDefaultMovie"); }
    QProgressBar *bar() const { return forms::control<QProgressBar>(form, "ProgressBar"); }

    ~Window()
    {
        // If the form is already gone, data() is null and the delete does nothing.
        delete form.data();
    }
    bool show()
    {
        form->show();
        // Waits until the window is actually on screen, so the mouse clicks that follow reach it.
        return QTest::qWaitForWindowExposed(form.data());
    }
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Steps 1 and 2 through their dialogs.
    void chooseSource(const QString &path) const
    {
        // The dialog is scripted before the click, because the click opens a modal dialog that
        // blocks until answered.
        modaldialogs::chooseFile(path);
        click("Browsefile");
    }
    void chooseFolder(const QString &folder) const
    {
        modaldialogs::chooseFolder(folder);
        click("Browsedestination");
    }
    bool copyAndWait() const
    {
        click("Copy");
        // Polls for up to 60 seconds until the form reports it is no longer copying; returns false
        // on timeout.
        return QTest::qWaitFor([this] { return !form->copying(); }, 60000);
    }
    // Which of the steps' controls are enabled, in step order.
    QString enabling() const
    {
        // One character per control, 1 for enabled: Browsefile, Browsedestination, Copy, the
        // checkbox, cmdFinished, cmdCancel. For example, "100001" means only step 1 and Cancel are
        // enabled.
        QString s;
        for (QWidget *w : std::initializer_list<QWidget *>{button("Browsefile"), button("Browsedestination"),
                                                            button("Copy"), box(), button("cmdFinished"),
                                                            button("cmdCancel")})
            s += w->isEnabled() ? u'1' : u'0';
        return s;
    }
};

} // namespace

class TestFrmCopyFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void laidOutAsDesigned();
    void onlyStepOneAndCancelAtLoad();
    void stepOneAsksForAVideo();
    void stepOneCancelledLeavesStepTwoAsItWas();
    void stepTwoDestination_data();
    void stepTwoDestination();
    void blocksShowOnTheBar();
    void largeFileByteForByte();
    void emptySourceIsCopied();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void readOnlyFolderLeavesNothing();
    void fullDiskLeavesOldFileWhole();
    void copyOntoItselfIsRefused();
    void windowAnswersWhileCopying();
    void closingWhileCopyingLeavesNothing();
    void copyWithoutPathsAsksForThem();
    void finishedWritesTheVideoOnlyWhenTicked_data();
    void finishedWritesTheVideoOnlyWhenTicked();
    void waysOfClosing_data();
    void waysOfClosing();

private:
    // Held as an optional so each test can build a new sandbox in init and remove it in cleanup.
    std::optional<testkit::Sandbox> m_sandbox;
    testkit::MessageBoxRecorder m_boxes;
    // The number of times the launcher hook was called during the current test.
    int m_launcherShown = 0;
    QString m_cd;
    QString m_hd;
};

void TestFrmCopyFile::initTestCase()
{
    // The hook is installed once for the whole run; init resets the count.
    copyforms::setLauncher([this] { ++m_launcherShown; });
}

void TestFrmCopyFile::init()
{
    m_sandbox.emplace();
    QVERIFY(m_sandbox->isValid());
    forms::quitWhenNoneLoaded(false);
    m_boxes.clear();
    m_launcherShown = 0;
    m_cd = m_sandbox->filePath("cd");
    m_hd = m_sandbox->filePath("hd");
    QVERIFY(QDir().mkpath(m_cd) && QDir().mkpath(m_hd));
}

void TestFrmCopyFile::cleanup()
{
    // Forms closed with deleteLater are deleted before the sandbox folders go away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_sandbox.reset();
}

void TestFrmCopyFile::laidOutAsDesigned()
{
    Window w;
    QVERIFY(w.show());
    // Compares the live form with the design description and lists each difference on failure.
    const QStringList differences = formcheck::differences(w.form, frmCopyFile::design());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    // The expected position is the centred top-left computed from the window's size converted to
    // twips.
    QCOMPARE(w.form->pos(), rt::centredTopLeft(rt::pixelsToTwipsX(w.form->width()), rt::pixelsToTwipsY(w.form->height())));
    QCOMPARE(w.bar()->minimum(), 0);
    QCOMPARE(w.bar()->maximum(), 100);
    QCOMPARE(w.bar()->value(), 0);
    // The window writes "True" while open; closing it turns this back to "False", as waysOfClosing
    // checks.
    QCOMPARE(stored(settings::AlreadyInstalledOnce), QStringLiteral("True"));
}

void TestFrmCopyFile::onlyStepOneAndCancelAtLoad()
{
    Window w;
    QVERIFY(w.show());
    // At load, only step 1 and Cancel are enabled, and both path boxes are disabled too.
    QCOMPARE(w.enabling(), QStringLiteral("100001"));
    QVERIFY(!w.text("Filepath")->isEnabled());
    QVERIFY(!w.text("Destinationpath")->isEnabled());
}

void TestFrmCopyFile::stepOneAsksForAVideo()
{
    QVERIFY(writeFile(m_cd + "/clip.mpg", "video"));
    QVERIFY(writeFile(m_cd + "/other.avi", "video"));
    // The stored last folder decides which folder the file dialog opens in, checked below.
    settings::writeText(settings::PathToLastDirectory, m_cd);
    Window w;
    QVERIFY(w.show());
    QString title;
    QString filter;
    QString folderShown;
    modaldialogs::whenOpen([&](QWidget *dialog) {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        title = dialog->windowTitle();
        filter = fileDialog->selectedNameFilter();
        folderShown = fileDialog->directory().path();
        // Types the path into the dialog's file name field and accepts it, as a user would.
        fileDialog->findChild<QLineEdit *>("fileNameEdit")->setText(m_cd + "/clip.mpg");
        static_cast<QDialog *>(dialog)->accept();
    });
    w.click("Browsefile");
    QCOMPARE(title, QStringLiteral("Browse for MPEG video file to copy..."));
    QCOMPARE(filter, QStringLiteral("All Compatible Video File Types (*.mpg *.mpv *.mpeg *.avi *.vid *.mpe *.wmv)"));
    QCOMPARE(folderShown, m_cd);
    QCOMPARE(w.text("Filepath")->text(), m_cd + "/clip.mpg");
    // A chosen source enables step 2.
    QCOMPARE(w.enabling(), QStringLiteral("110001"));
}

void TestFrmCopyFile::stepOneCancelledLeavesStepTwoAsItWas()
{
    Window w;
    QVERIFY(w.show());
    modaldialogs::cancel();
    w.click("Browsefile");
    // A cancelled dialog leaves the path empty and the enabling exactly as at load.
    QCOMPARE(w.text("Filepath")->text(), QString());
    QCOMPARE(w.enabling(), QStringLiteral("100001"));
}

void TestFrmCopyFile::stepTwoDestination_data()
{
    QTest::addColumn<QString>("folder"); // "" cancels the browser
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("copyEnabled");
    // A root folder gives "/clip.mpg" with one separator.
    QTest::newRow("root") << "/" << "/clip.mpg" << true;
    QTest::newRow("folder without a separator") << "<hd>" << "<hd>/clip.mpg" << true;
    // A cancelled folder browser leaves no destination, so Copy stays disabled.
    QTest::newRow("cancelled") << "" << "" << false;
}

void TestFrmCopyFile::stepTwoDestination()
{
    QFETCH(QString, folder);
    QFETCH(QString, destination);
    QFETCH(bool, copyEnabled);
    folder.replace("<hd>", m_hd);
    destination.replace("<hd>", m_hd);
    QVERIFY(writeFile(m_cd + "/clip.mpg", "video"));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    QString title;
    if (folder.isEmpty())
        modaldialogs::cancel(&title);
    else
        modaldialogs::chooseFolder(folder, &title);
    w.click("Browsedestination");
    QCOMPARE(title, QStringLiteral("Browse for destination..."));
    QCOMPARE(w.text("Destinationpath")->text(), destination);
    QCOMPARE(w.button("Copy")->isEnabled(), copyEnabled);
}

void TestFrmCopyFile::blocksShowOnTheBar()
{
    const QByteArray bytes = randomBytes(2500, 1);
    QVERIFY(writeFile(m_cd + "/clip.mpg", bytes));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    w.chooseFolder(m_hd);
    QList<int> values;
    connect(w.bar(), &QProgressBar::valueChanged, this, [&](int v) { values << v; });
    QVERIFY(w.copyAndWait());
    // The bar shows the block percents 41, 82 and 100, then returns to 0 when the copy ends.
    QCOMPARE(values, (QList<int>{41, 82, 100, 0}));
    QCOMPARE(readFile(m_hd + "/clip.mpg"), bytes);
    QCOMPARE(texts(m_boxes), QStringList());
    // Steps 4 and 5 open; Cancel waits for step 1 or 2.
    QCOMPARE(w.enabling(), QStringLiteral("111110"));
}

void TestFrmCopyFile::largeFileByteForByte()
{
    const QByteArray bytes = randomBytes(17 * 1024 * 1024 + 333, 2);
    QVERIFY(writeFile(m_cd + "/big.mpg", bytes));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/big.mpg");
    w.chooseFolder(m_hd);
    QVERIFY(w.copyAndWait());
    QCOMPARE(QFileInfo(m_hd + "/big.mpg").size(), bytes.size());
    QVERIFY(readFile(m_hd + "/big.mpg") == bytes);
    // The bar is reset to 0 after a large copy too.
    QCOMPARE(w.bar()->value(), 0);
}

void TestFrmCopyFile::emptySourceIsCopied()
{
    QVERIFY(writeFile(m_cd + "/empty.mpg", QByteArray()));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/empty.mpg");
    w.chooseFolder(m_hd);
    QVERIFY(w.copyAndWait());
    QCOMPARE(texts(m_boxes), QStringList());
    QVERIFY(QFileInfo(m_hd + "/empty.mpg").isFile());
    QCOMPARE(QFileInfo(m_hd + "/empty.mpg").size(), qint64(0));
    QCOMPARE(w.enabling(), QStringLiteral("111110"));
}

void TestFrmCopyFile::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("enabling");
    // Yes replaces the file and opens steps 4 and 5.
    QTest::newRow("yes") << int(rt::MsgBoxYes) << true << "111110";
    // No leaves the old file, clears the destination, and returns to steps 1 and 2 with Cancel.
    QTest::newRow("no") << int(rt::MsgBoxNo) << false << "110001";
}

void TestFrmCopyFile::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QFETCH(QString, enabling);
    const QByteArray bytes = randomBytes(5000, 3);
    QVERIFY(writeFile(m_cd + "/clip.mpg", bytes));
    QVERIFY(writeFile(m_hd + "/clip.mpg", "the old copy"));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    w.chooseFolder(m_hd);
    // The recorder answers the next message box, the overwrite question, with the queued result.
    m_boxes.answerNext({rt::MsgBoxResult(answer)});
    QVERIFY(w.copyAndWait());
    QCOMPARE(m_boxes.boxes().size(), 1);
    const rt::MessageBoxRequest question = m_boxes.boxes().constFirst();
    // The question shows the full destination path, a blank line, then the question.
    QCOMPARE(question.text, m_hd + "/clip.mpg\n\nFile already exists. Do you want to overwrite it?");
    QCOMPARE(question.style, int(rt::MsgBoxYesNo | rt::MsgBoxQuestion));
    QCOMPARE(question.title, QStringLiteral("Quorlix Software Video Screensaver"));
    QCOMPARE(readFile(m_hd + "/clip.mpg"), replaced ? bytes : QByteArray("the old copy"));
    QCOMPARE(w.text("Destinationpath")->text(), replaced ? m_hd + "/clip.mpg" : QString());
    QCOMPARE(w.enabling(), enabling);
    // Whichever the answer, the destination folder holds only the one file.
    QCOMPARE(entriesOf(m_hd), QStringList{"clip.mpg"});
}

void TestFrmCopyFile::readOnlyFolderLeavesNothing()
{
    // Mounts a tmpfs over hd and then remounts it read-only, so a copy into it must fail.
    TmpfsMount disk(m_hd, "size=1m");
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    QVERIFY(disk.remountReadOnly());
    QVERIFY(writeFile(m_cd + "/clip.mpg", randomBytes(3000, 4)));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    w.chooseFolder(m_hd);
    QVERIFY(w.copyAndWait());
    // The failure gives the generic copy error box under the application title.
    QCOMPARE(texts(m_boxes), QStringList{"Copy Error!, Please try again..."});
    QCOMPARE(m_boxes.boxes().constFirst().title, rt::AppTitle);
    QCOMPARE(entriesOf(m_hd), QStringList());
    // After a failed copy, steps 1 to 3 stay enabled, but Finished and Cancel do not.
    QCOMPARE(w.enabling(), QStringLiteral("111000"));
}

void TestFrmCopyFile::fullDiskLeavesOldFileWhole()
{
    TmpfsMount disk(m_hd, "size=1m");
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    // A 300 KiB file on a 1 MiB disk cannot be replaced by the 3 MiB source.
    const QByteArray old = randomBytes(300 * 1024, 5);
    QVERIFY(writeFile(m_hd + "/clip.mpg", old));
    QVERIFY(writeFile(m_cd + "/clip.mpg", randomBytes(3 * 1024 * 1024, 6)));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    w.chooseFolder(m_hd);
    int highest = 0;
    connect(w.bar(), &QProgressBar::valueChanged, this, [&](int v) { highest = std::max(highest, v); });
    // Answers Yes to the overwrite question, so the copy starts and then fails, and two boxes are
    // recorded.
    m_boxes.answerNext({rt::MsgBoxResult(rt::MsgBoxYes)});
    QVERIFY(w.copyAndWait());
    // The bar passed 10 before the failure, so the disk filled mid-copy.
    QVERIFY2(highest > 10, "the disk filled up part way through");
    QCOMPARE(texts(m_boxes).size(), 2);
    QCOMPARE(texts(m_boxes).at(1), QStringLiteral("Copy Error!, Please try again..."));
    QCOMPARE(readFile(m_hd + "/clip.mpg"), old);
    QCOMPARE(entriesOf(m_hd), QStringList{"clip.mpg"});
    QCOMPARE(w.enabling(), QStringLiteral("111000"));
}

void TestFrmCopyFile::copyOntoItselfIsRefused()
{
    const QByteArray bytes = randomBytes(4000, 7);
    QVERIFY(writeFile(m_cd + "/clip.mpg", bytes));
    // A symbolic link to cd, so choosing it as the destination folder names the source's own
    // folder.
    QVERIFY(QFile::link(m_cd, m_sandbox->filePath("link")));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    // The same folder by another name.
    w.chooseFolder(m_sandbox->filePath("link"));
    QVERIFY(w.copyAndWait());
    // The refusal uses the same-file text and shows no copy error.
    QCOMPARE(texts(m_boxes), QStringList{copytexts::SameFileText});
    QCOMPARE(m_boxes.boxes().constFirst().title, QStringLiteral("Quorlix Software Video Screensaver"));
    QCOMPARE(readFile(m_cd + "/clip.mpg"), bytes);
    QCOMPARE(entriesOf(m_cd), QStringList{"clip.mpg"});
    QCOMPARE(w.enabling(), QStringLiteral("111000"));
}

void TestFrmCopyFile::windowAnswersWhileCopying()
{
    // 96 MiB that takes no space on disk, large enough that the copy spans many turns of the event
    // loop.
    QVERIFY(makeSparseFile(m_cd + "/long.mpg", 96LL * 1024 * 1024));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/long.mpg");
    w.chooseFolder(m_hd);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    QList<int> ticksAtValue;
    QString enablingWhileCopying;
    connect(w.bar(), &QProgressBar::valueChanged, this, [&](int v) {
        if (v == 50)
            enablingWhileCopying = w.enabling();
        ticksAtValue << ticks;
    });
    timer.start();
    QVERIFY(w.copyAndWait());
    // 101 changes: one for each percent from 1 to 100, then the reset to 0.
    QCOMPARE(ticksAtValue.size(), 101);
    // The value at index 99 is 100. Timer ticks between the first and last percent show the loop
    // kept running.
    QVERIFY2(ticksAtValue.at(99) > ticksAtValue.at(0), "the window's loop ran while the copy went on");
    // While the copy runs the steps wait.
    QCOMPARE(enablingWhileCopying, QStringLiteral("000000"));
    // After the copy, steps 1 to 5 are enabled and Cancel is not.
    QCOMPARE(w.enabling(), QStringLiteral("111110"));
}

void TestFrmCopyFile::closingWhileCopyingLeavesNothing()
{
    QVERIFY(makeSparseFile(m_cd + "/long.mpg", 96LL * 1024 * 1024));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/long.mpg");
    w.chooseFolder(m_hd);
    // The connection's context is the form, so the connection is dropped when the form is deleted.
    connect(w.bar(), &QProgressBar::valueChanged, w.form, [&](int v) {
        if (v == 10)
            QTimer::singleShot(0, w.form, [&] { w.form->close(); });
    });
    w.click("Copy");
    // Waits until the form has been deleted.
    QTRY_VERIFY_WITH_TIMEOUT(w.form.isNull(), 30000);
    QCOMPARE(entriesOf(m_hd), QStringList());
    QCOMPARE(texts(m_boxes), QStringList());
    // Closing during a copy shows no launcher, writes no video, and still resets the installed
    // flag.
    QCOMPARE(m_launcherShown, 0);
    QCOMPARE(stored(settings::AlreadyInstalledOnce), QStringLiteral("False"));
}

void TestFrmCopyFile::copyWithoutPathsAsksForThem()
{
    QVERIFY(writeFile(m_cd + "/clip.mpg", "video"));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    w.chooseFolder(m_hd);
    // Step 1 again, cancelled: the paths are empty, Copy stays enabled.
    modaldialogs::cancel();
    // Cancelling step 1 again clears the paths but leaves Copy enabled.
    w.click("Browsefile");
    QVERIFY(w.button("Copy")->isEnabled());
    QString reopened;
    // Records the title of the dialog that Copy reopens, then cancels it.
    modaldialogs::cancel(&reopened);
    w.click("Copy");
    // With no source, Copy shows this box and reopens the step 1 dialog.
    QCOMPARE(texts(m_boxes), QStringList{"You must specify a file and path in the text box provided, or Browse...  to "
                                           "the file to be copied."});
    QCOMPARE(reopened, QStringLiteral("Browse for MPEG video file to copy..."));
    // Finished stays disabled because nothing was copied.
    QVERIFY(!w.button("cmdFinished")->isEnabled());

    w.chooseSource(m_cd + "/clip.mpg");
    m_boxes.clear();
    modaldialogs::cancel(&reopened);
    w.click("Copy");
    // With a source but no destination, the box asks for a destination and the step 2 dialog
    // reopens.
    QCOMPARE(texts(m_boxes), QStringList{"You must specify a destination path in the text box provided, or "
                                           "Browse...  to the destination folder."});
    QCOMPARE(reopened, QStringLiteral("Browse for destination..."));
    QCOMPARE(entriesOf(m_hd), QStringList());
}

void TestFrmCopyFile::finishedWritesTheVideoOnlyWhenTicked_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("stepOneAgain");
    QTest::addColumn<QString>("video");
    QTest::newRow("ticked") << true << false << "<hd>/clip.mpg";
    // "<missing>" means Finished did not write the video setting at all.
    QTest::newRow("not ticked") << false << false << "<missing>";
    // Going back to step 1 after ticking, even with a cancelled dialog, means the video is not
    // written.
    QTest::newRow("ticked, then step 1 again") << true << true << "<missing>";
}

void TestFrmCopyFile::finishedWritesTheVideoOnlyWhenTicked()
{
    QFETCH(bool, tick);
    QFETCH(bool, stepOneAgain);
    QFETCH(QString, video);
    video.replace("<hd>", m_hd);
    QVERIFY(writeFile(m_cd + "/clip.mpg", "video"));
    Window w;
    QVERIFY(w.show());
    w.chooseSource(m_cd + "/clip.mpg");
    w.chooseFolder(m_hd);
    QVERIFY(w.copyAndWait());
    if (tick)
        QTest::mouseClick(w.box(), Qt::LeftButton, {}, QPoint(8, w.box()->height() / 2));
    QCOMPARE(w.box()->isChecked(), tick);
    if (stepOneAgain) {
        modaldialogs::cancel();
        w.click("Browsefile");
    }
    w.click("cmdFinished");
    QTRY_VERIFY(w.form.isNull());
    QCOMPARE(stored(settings::VideoFile), video);
    // Finished shows the launcher once and clears the installed flag.
    QCOMPARE(m_launcherShown, 1);
    QCOMPARE(stored(settings::AlreadyInstalledOnce), QStringLiteral("False"));
}

void TestFrmCopyFile::waysOfClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("launcher");
    // Cancel and File, Exit show the launcher; the window's close box does not.
    QTest::newRow("Cancel") << "cancel" << 1;
    QTest::newRow("File, Exit") << "exit" << 1;
    QTest::newRow("close box") << "closebox" << 0;
}

void TestFrmCopyFile::waysOfClosing()
{
    QFETCH(QString, how);
    QFETCH(int, launcher);
    Window w;
    QVERIFY(w.show());
    QCOMPARE(stored(settings::AlreadyInstalledOnce), QStringLiteral("True"));
    if (how == "cancel")
        w.click("cmdCancel");
    else if (how == "exit")
        forms::control<QAction>(w.form, "mnuExit")->trigger();
    else
        w.form->close();
    QTRY_VERIFY(w.form.isNull());
    QCOMPARE(m_launcherShown, launcher);
    QCOMPARE(stored(settings::AlreadyInstalledOnce), QStringLiteral("False"));
    // None of these ways of closing writes a video.
    QCOMPARE(stored(settings::VideoFile), QStringLiteral("<missing>"));
}

// QTEST_MAIN builds the application object the widgets need before running the tests.
QTEST_MAIN(TestFrmCopyFile)
#include "tst_frmcopyfile.moc"
