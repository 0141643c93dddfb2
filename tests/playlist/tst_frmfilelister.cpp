/*
 * Checks frmFileLister, a form that exists at most once: get() builds it on first use, reading the
 * playlist file in the sandbox data folder, and unload() drops it. The playlist file is a header
 * line, a count line and one path per line. init builds a videos folder mixing extension case, a
 * non-video, a hidden video and a subfolder, and points the lister's last folder at it. Tests
 * write playlist bytes, load the form, drive its controls by object name, and compare the entries,
 * the play-order radio buttons, the file bytes, the settings and the recorded message boxes.
 * cleanup unloads the form and delivers deferred deletes so the next get() reads the file afresh.
 */
#include "platform/core/filenamebytes.h"
#include "platform/core/runtimeerror.h"
#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "playlist/frmfilelister.h"
#include "playlist/playlistfile.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/controls.h"
#include "support/formcheck.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFrmFileLister : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsHiddenAndReadsTheFile();
    void unloadDiscardsTheListAndNextLoadReadsAgain();
    void missingFileGivesEmptyListAndWritesNothing();
    void badFilesOpenWithWhatCanBeReadAndAreNotWritten_data();
    void badFilesOpenWithWhatCanBeReadAndAreNotWritten();
    void layoutCaptionsAndMenus();
    void optionsOnLoad_data();
    void optionsOnLoad();
    void missingLastFolderLeavesFolderListWhereItWas();

    void fileListShowsTheVideosOfTheOpenFolder();
    void clickingFilesAddsThemWithDuplicates();
    void keysSelectingAFileAddIt();
    void fileInRootFolderGetsOneSeparator();
    void doubleClickOpensFolderAndFileListFollows();
    void addAllWithEmptyFileListShowsMessage();
    void addAllAfterOneClickAddsEveryFileOnceMore();
    void addAllOfThreeSelectsRandomOrder();
    void clickingAnEntryRemovesIt();
    void keysRemoveButFocusAloneDoesNot();
    void clearAllDeletesTheFileEvenWhenCancelled();
    void saveWritesFileAndSettingsAndCloses();
    void saveWithNoFileWritesEmptyHeaderAndZero();
    void pathsThatAreNotUtf8AreListedAndKept();
    void failedSaveKeepsWindowAndList();
    void cancelExitAndCloseBoxWriteNothing_data();
    void cancelExitAndCloseBoxWriteNothing();
    void escapeDoesNotClose();
    void modalRunEndsWithTheForm();
    void helpMenuShowsInstructions();
    void unavailableDriveShowsMessageAndGoesBack();
    void fullListRefusesMoreFromThisWindow();
    void addEntryForOtherWindows();

private:
    // Kept inside the sandbox's data home, so each test starts with no playlist unless it writes
    // one.
    QString playlistPath() const { return m_sandbox->dataHome() + QStringLiteral("/quorlix/quorlix10150.ini"); }
    void writePlaylist(const QByteArray &bytes);
    QByteArray playlistBytes() const;
    QString setting(const settings::Key &key) const;
    frmFileLister *openShown();
    template<class T>
    T *control(const char *name, std::source_location where = std::source_location::current()) const;
    void clickFile(const QString &name);
    void clickEntry(int row);
    void clickButton(const char *name);
    void clickMenuBar(const QString &title);
    void flushDeletes();
    QStringList entries() const;

    // An optional, so that init and cleanup can make and drop one sandbox for each test.
    std::optional<testkit::Sandbox> m_sandbox;
    QString m_videos;
    testkit::MessageBoxRecorder m_boxes;
};

void TestFrmFileLister::init()
{
    m_sandbox.emplace();
    QVERIFY(m_sandbox->isValid());
    forms::quitWhenNoneLoaded(false);

    m_videos = m_sandbox->filePath(QStringLiteral("videos"));
    QVERIFY(QDir().mkpath(m_videos + QStringLiteral("/sub")));
    QVERIFY(QDir().mkpath(m_videos + QStringLiteral("/empty")));
    // The files are created empty; only their names and extensions matter to the file list.
    for (const char *name : {"b.mpg", "A.avi", "c.MPEG", "notes.txt", ".hidden.mpg", "sub/z.wmv"}) {
        QFile file(m_videos + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The lister opens its folder list at this stored folder when it loads.
    settings::writeText(settings::PathToLastDirectoryFrmFileLister, m_videos);

    m_boxes.clear();
}

void TestFrmFileLister::cleanup()
{
    // The form leaves only once the deferred deletes are delivered; loadsHiddenAndReadsTheFile
    // sees loadedCount drop only after flushDeletes.
    frmFileLister::unload();
    flushDeletes();
    m_sandbox.reset();
}

void TestFrmFileLister::writePlaylist(const QByteArray &bytes)
{
    // The data folder may not exist yet in a fresh sandbox.
    QDir().mkpath(QFileInfo(playlistPath()).path());
    QFile file(playlistPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the written size makes a short write fail the test.
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestFrmFileLister::playlistBytes() const
{
    QFile file(playlistPath());
    // "<no file>" tells a missing playlist apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

QString TestFrmFileLister::setting(const settings::Key &key) const
{
    return GetSetting(settings::Application, settings::Section, key.keyName(), QStringLiteral("<none>"));
}

frmFileLister *TestFrmFileLister::openShown()
{
    frmFileLister *form = frmFileLister::get();
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return nullptr;
    return form;
}

template<class T>
T *TestFrmFileLister::control(const char *name, std::source_location where) const
{
    return testkit::control<T>(frmFileLister::get(), QLatin1String(name), where);
}

void TestFrmFileLister::clickFile(const QString &name)
{
    auto *file1 = control<FileListBox>("File1");
    const QList<QListWidgetItem *> found = file1->findItems(name, Qt::MatchExactly);
    // Exactly one match is required, so a name listed twice or not at all fails with that name in
    // the message.
    QVERIFY2(found.size() == 1, qPrintable(name));
    file1->scrollToItem(found.first());
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, file1->visualItemRect(found.first()).center());
}

void TestFrmFileLister::clickEntry(int row)
{
    auto *list1 = control<QListWidget>("List1");
    QListWidgetItem *item = list1->item(row);
    QVERIFY(item);
    list1->scrollToItem(item);
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(item).center());
}

void TestFrmFileLister::clickButton(const char *name)
{
    auto *button = control<QPushButton>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestFrmFileLister::clickMenuBar(const QString &title)
{
    auto *bar = frmFileLister::get()->findChild<QMenuBar *>();
    QVERIFY(bar);
    for (QAction *action : bar->actions()) {
        if (action->text() == title) {
            // The title is clicked at the centre of its own place on the bar, which opens that
            // menu.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            return;
        }
    }
    // Reached only when no title on the bar matches.
    QFAIL(qPrintable(QStringLiteral("no menu ") + title));
}

void TestFrmFileLister::flushDeletes()
{
    // Delivering DeferredDelete events runs pending deleteLater deletions even outside an event
    // loop; processEvents then handles what those deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QStringList TestFrmFileLister::entries() const
{
    QStringList out;
    frmFileLister *form = frmFileLister::get();
    // Reads through the form's own accessors, which work while the form is hidden; calling get()
    // also loads a new form if none is loaded.
    for (int i = 0; i < form->listCount(); ++i)
        out.append(form->listItem(i));
    return out;
}

void TestFrmFileLister::loadsHiddenAndReadsTheFile()
{
    // The count line and the first path carry spaces around them, and "/v/a.mpg" appears twice:
    // the spaces are dropped and the duplicate is kept.
    writePlaylist("hdr\r\n 3 \r\n /v/a.mpg \r\n/v/b.mpg\r\n/v/a.mpg\r\n");
    const int loadedBefore = forms::loadedCount();
    QVERIFY(!frmFileLister::isLoaded());

    frmFileLister *form = frmFileLister::get();
    QVERIFY(frmFileLister::isLoaded());
    QCOMPARE(frmFileLister::get(), form);
    // get() loads the form without showing it, and a second get() returns the same form.
    QVERIFY(!form->isVisible());
    QCOMPARE(forms::loadedCount(), loadedBefore + 1);
    QCOMPARE(form->listCount(), 3);
    QCOMPARE(form->listItem(0), QStringLiteral("/v/a.mpg"));
    QCOMPARE(form->listItem(1), QStringLiteral("/v/b.mpg"));
    QCOMPARE(form->listItem(2), QStringLiteral("/v/a.mpg"));
    // An index past either end gives an empty string rather than failing.
    QCOMPARE(form->listItem(3), QString());
    QCOMPARE(form->listItem(-1), QString());
    // The header line is shown in Label1.
    QCOMPARE(control<QLabel>("Label1")->text(), QStringLiteral("hdr"));

    frmFileLister::unload();
    QVERIFY(!frmFileLister::isLoaded());
    flushDeletes();
    QCOMPARE(forms::loadedCount(), loadedBefore);
    frmFileLister::unload(); // not loaded: nothing happens
}

void TestFrmFileLister::unloadDiscardsTheListAndNextLoadReadsAgain()
{
    writePlaylist("h\r\n 2 \r\n/a\r\n/b\r\n");
    QCOMPARE(frmFileLister::get()->listCount(), 2);
    writePlaylist("h\r\n 1 \r\n/c\r\n");
    // Loaded: the list is what it was when the form loaded.
    QCOMPARE(frmFileLister::get()->listCount(), 2);
    // After the unload, entries() calls get(), which loads a new form that reads the rewritten
    // file.
    frmFileLister::unload();
    flushDeletes();
    QCOMPARE(entries(), QStringList{"/c"});
}

void TestFrmFileLister::missingFileGivesEmptyListAndWritesNothing()
{
    frmFileLister *form = frmFileLister::get();
    QCOMPARE(form->listCount(), 0);
    QCOMPARE(control<QLabel>("Label1")->text(), QString());
    auto *order = control<QRadioButton>("optInOrderOfSelection");
    auto *random = control<QRadioButton>("optInRandomOrder");
    // With no file there are no entries, so both play-order options are off and disabled.
    QVERIFY(!order->isChecked() && !order->isEnabled());
    QVERIFY(!random->isChecked() && !random->isEnabled());
    frmFileLister::unload();
    flushDeletes();
    // Loading and unloading never creates the file or the random-order setting.
    QVERIFY(!QFile::exists(playlistPath()));
    QCOMPARE(setting(settings::PlayInRandomOrder), QStringLiteral("<none>"));
}

void TestFrmFileLister::badFilesOpenWithWhatCanBeReadAndAreNotWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    QByteArray binary;
    // A repeatable spread of byte values, longer than any header or count the reader would accept.
    for (int i = 0; i < 70000; ++i)
        binary += char((i * 7919) % 256);
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("binary") << binary << QStringList{};
    // A negative count, a count above the 32767-entry limit and a count that is not a number each
    // give an empty list.
    QTest::newRow("count -1") << QByteArray("h\r\n-1\r\n/a\r\n") << QStringList{};
    QTest::newRow("count 40000") << QByteArray("h\r\n 40000 \r\n/a\r\n") << QStringList{};
    QTest::newRow("count abc") << QByteArray("h\r\nabc\r\n/a\r\n") << QStringList{};
    // Lines ending in CR alone or in LF alone are split just like CRLF.
    QTest::newRow("CR only") << QByteArray("h\r 2 \r/a\r/b\r") << QStringList{"/a", "/b"};
    QTest::newRow("LF only") << QByteArray("h\n 2 \n/a\n/b\n") << QStringList{"/a", "/b"};
    // A count larger than the lines present keeps the lines that are there.
    QTest::newRow("fewer lines than count") << QByteArray("h\r\n 9 \r\n/a\r\n") << QStringList{"/a"};
    // A line of one MiB is kept whole as one entry.
    QTest::newRow("1 MiB line") << ("h\r\n 2 \r\n" + QByteArray(1 << 20, 'x') + "\r\n/b\r\n")
                                << QStringList{QString(1 << 20, u'x'), "/b"};
    QTest::newRow("1 MiB header") << (QByteArray(1 << 20, 'h') + "\r\n 1 \r\n/a\r\n") << QStringList{"/a"};
}

void TestFrmFileLister::badFilesOpenWithWhatCanBeReadAndAreNotWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    writePlaylist(bytes);
    QVERIFY(openShown());
    QCOMPARE(entries(), expected);
    frmFileLister::unload();
    flushDeletes();
    // Unloading without a save leaves the file byte for byte as it was, even when it could not be
    // read.
    QCOMPARE(playlistBytes(), bytes);
}

void TestFrmFileLister::layoutCaptionsAndMenus()
{
    // Three entries leave both play-order options enabled, as designed, and
    // the header line gives the label its design text.
    writePlaylist("1000\r\n 3 \r\n/v/a.mpg\r\n/v/b.mpg\r\n/v/c.mpg\r\n");
    // The header line "1000" gives the label its text.
    frmFileLister *form = openShown();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Quorlix Software Video Screensaver Multiple File Playlist Configuration"));
    // The window has the fixed-size dialog hint and no minimize or maximize buttons.
    QVERIFY(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    const QStringList differences = formcheck::differences(form, frmFileLister::design());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    // Only these seven video patterns are listed in File1.
    QCOMPARE(control<FileListBox>("File1")->pattern(), QStringLiteral("*.mpv;*.mpg;*.avi;*.mpe;*.vid;*.wmv;*.mpeg"));

    // The header label is covered by the search button and drawn in the
    // button face colour.
    auto *label = control<QLabel>("Label1");
    auto *search = control<QPushButton>("Command3");
    // Later siblings are stacked above earlier ones, so Label1, coming before Command3 among the
    // children and lying inside its rectangle, sits beneath the button.
    QVERIFY(search->geometry().contains(label->geometry()));
    const QObjectList siblings = label->parentWidget()->children();
    QVERIFY(siblings.indexOf(label) < siblings.indexOf(search));
    // The label's text colour equals the button face colour.
    QCOMPARE(label->palette().color(QPalette::WindowText), label->palette().color(QPalette::Button));
}

void TestFrmFileLister::optionsOnLoad_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("orderSelected");
    QTest::addColumn<bool>("orderEnabled");
    QTest::addColumn<bool>("randomSelected");
    QTest::addColumn<bool>("randomEnabled");

    // Zero entries disable both options; two enable only in-order; three enable both. A stored
    // value that reads as true, in any letter case, selects random even when random is disabled,
    // and any other value selects in-order when in-order is enabled.
    QTest::newRow("0, not stored") << 0 << QString() << false << false << false << false;
    QTest::newRow("0, True: random selected though disabled") << 0 << "True" << false << false << true << false;
    QTest::newRow("2, False") << 2 << "False" << true << true << false << false;
    QTest::newRow("2, True") << 2 << "True" << false << true << true << false;
    QTest::newRow("3, False") << 3 << "False" << true << true << false << true;
    QTest::newRow("3, true in any case") << 3 << "tRUE" << false << true << true << true;
    QTest::newRow("3, unreadable value ignored") << 3 << "maybe" << true << true << false << true;
}

void TestFrmFileLister::optionsOnLoad()
{
    QFETCH(int, count);
    QFETCH(QString, stored);
    QFETCH(bool, orderSelected);
    QFETCH(bool, orderEnabled);
    QFETCH(bool, randomSelected);
    QFETCH(bool, randomEnabled);

    // For count 2 this builds "h\r\n 2 \r\n/v0.mpg\r\n/v1.mpg\r\n", with spaces around the count
    // as the form writes it.
    QByteArray bytes = "h\r\n " + QByteArray::number(count) + " \r\n";
    for (int i = 0; i < count; ++i)
        bytes += "/v" + QByteArray::number(i) + ".mpg\r\n";
    writePlaylist(bytes);
    // A null stored value leaves the setting unwritten, which differs from writing an empty one.
    if (!stored.isNull())
        settings::writeText(settings::PlayInRandomOrder, stored);

    // The options are set when the form loads, so the form is never shown here.
    frmFileLister::get();
    auto *order = control<QRadioButton>("optInOrderOfSelection");
    auto *random = control<QRadioButton>("optInRandomOrder");
    QCOMPARE(order->isChecked(), orderSelected);
    QCOMPARE(order->isEnabled(), orderEnabled);
    QCOMPARE(random->isChecked(), randomSelected);
    QCOMPARE(random->isEnabled(), randomEnabled);
}

void TestFrmFileLister::missingLastFolderLeavesFolderListWhereItWas()
{
    settings::writeText(settings::PathToLastDirectoryFrmFileLister, m_videos + QStringLiteral("/gone"));
    frmFileLister::get();
    // A last folder that no longer exists is not opened; both lists stay at the process's working
    // folder.
    QCOMPARE(control<DirListBox>("Dir1")->path(), QDir::currentPath());
    QCOMPARE(control<FileListBox>("File1")->path(), QDir::currentPath());
}

void TestFrmFileLister::fileListShowsTheVideosOfTheOpenFolder()
{
    frmFileLister::get();
    auto *file1 = control<FileListBox>("File1");
    QCOMPARE(control<DirListBox>("Dir1")->path(), m_videos);
    QCOMPARE(file1->path(), m_videos);
    QStringList names;
    for (int k = 0; k < file1->listCount(); ++k)
        names.append(file1->list(k));
    // notes.txt and .hidden.mpg are left out, the extension match ignores case, and names sort
    // without regard to case, so A.avi comes first.
    QCOMPARE(names, (QStringList{"A.avi", "b.mpg", "c.MPEG"}));
    QCOMPARE(control<DriveListBox>("Drive1")->drive(), control<DriveListBox>("Drive1")->driveOf(m_videos));
}

void TestFrmFileLister::clickingFilesAddsThemWithDuplicates()
{
    QVERIFY(openShown());
    auto *order = control<QRadioButton>("optInOrderOfSelection");
    auto *random = control<QRadioButton>("optInRandomOrder");

    clickFile(QStringLiteral("b.mpg"));
    // An entry is the open folder, a slash and the file name.
    QCOMPARE(entries(), QStringList{m_videos + "/b.mpg"});
    // One entry: the options stay as loaded (both off).
    QVERIFY(!order->isChecked() && !order->isEnabled() && !random->isEnabled());

    clickFile(QStringLiteral("A.avi"));
    // A second entry selects in-order and enables it, while random stays off and disabled.
    QVERIFY(order->isChecked() && order->isEnabled() && !random->isChecked() && !random->isEnabled());

    clickFile(QStringLiteral("b.mpg"));
    QCOMPARE(entries(), (QStringList{m_videos + "/b.mpg", m_videos + "/A.avi", m_videos + "/b.mpg"}));
    // A third entry enables random but leaves in-order selected, and a file already listed is
    // added again without any message.
    QVERIFY(order->isChecked() && random->isEnabled() && !random->isChecked());
    QVERIFY(m_boxes.isEmpty());
}

void TestFrmFileLister::keysSelectingAFileAddIt()
{
    QVERIFY(openShown());
    auto *file1 = control<FileListBox>("File1");
    // Focus is set by Tab so that the arrow keys move the file list's current item.
    file1->setFocus(Qt::TabFocusReason);
    QCOMPARE(frmFileLister::get()->listCount(), 0);
    QTest::keyClick(file1, Qt::Key_Down);
    QTest::keyClick(file1, Qt::Key_Down);
    QCOMPARE(frmFileLister::get()->listCount(), 2);
    // Each Down that selects a file adds it, so two presses give two entries, the last being the
    // file now current.
    QCOMPARE(entries().last(), m_videos + "/" + file1->fileName());
}

void TestFrmFileLister::fileInRootFolderGetsOneSeparator()
{
    // The root folder's own path already ends in the separator.
    const QString name = QStringLiteral("quorlix-test-%1.mpg").arg(QCoreApplication::applicationPid());
    // The process id keeps the name apart from other runs sharing the root folder.
    QFile file(QStringLiteral("/") + name);
    if (!file.open(QIODevice::WriteOnly))
        QSKIP("the root folder is not writable here");
    file.close();
    // The guard removes the file on every way out of the test, including a failed check that
    // returns early.
    auto removeFile = qScopeGuard([&] { file.remove(); });

    settings::writeText(settings::PathToLastDirectoryFrmFileLister, QStringLiteral("/"));
    QVERIFY(openShown());
    QCOMPARE(control<FileListBox>("File1")->path(), QStringLiteral("/"));
    clickFile(name);
    // "/" + name, with no doubled slash after the root.
    QCOMPARE(entries(), QStringList{u'/' + name});
}

void TestFrmFileLister::doubleClickOpensFolderAndFileListFollows()
{
    QVERIFY(openShown());
    auto *dir1 = control<DirListBox>("Dir1");
    const QList<QListWidgetItem *> found = dir1->findItems(QStringLiteral("sub"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    const QPoint at = dir1->visualItemRect(found.first()).center();
    // Clicked in the viewport at the item's centre, the same point as the double-click below.
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dir1->path(), m_videos); // a click only highlights
    QTest::mouseDClick(dir1->viewport(), Qt::LeftButton, {}, at);
    // A double-click opens "sub", and File1 follows Dir1 to list only z.wmv.
    QCOMPARE(dir1->path(), m_videos + "/sub");
    auto *file1 = control<FileListBox>("File1");
    QCOMPARE(file1->path(), m_videos + "/sub");
    QCOMPARE(file1->listCount(), 1);
    QCOMPARE(file1->list(0), QStringLiteral("z.wmv"));
}

void TestFrmFileLister::addAllWithEmptyFileListShowsMessage()
{
    writePlaylist("h\r\n 2 \r\n/a\r\n/b\r\n");
    // The folder "empty" holds no files, so File1 lists nothing when Add All is pressed.
    settings::writeText(settings::PathToLastDirectoryFrmFileLister, m_videos + "/empty");
    QVERIFY(openShown());
    QVERIFY(control<QRadioButton>("optInOrderOfSelection")->isChecked());

    clickButton("Command4");
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("Use this button to add all of the files in the 'Videos Located' list box "
                                             "to the 'Video Files To Be Saved In Play List'."));
    QCOMPARE(m_boxes[0].title, QStringLiteral("'Videos Located' File List Must Be Populated With Filenames"));
    QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    // The refused Add All leaves the two loaded entries unchanged.
    QCOMPARE(entries(), (QStringList{"/a", "/b"}));
    // The rule after adding all still applies: two entries, order only.
    QVERIFY(control<QRadioButton>("optInOrderOfSelection")->isChecked());
    QVERIFY(!control<QRadioButton>("optInRandomOrder")->isEnabled());
}

void TestFrmFileLister::addAllAfterOneClickAddsEveryFileOnceMore()
{
    QVERIFY(openShown());
    clickFile(QStringLiteral("b.mpg"));
    clickButton("Command4");
    // The clicked b.mpg stays first, and Add All then appends the whole file list in its shown
    // order: A.avi, b.mpg, c.MPEG.
    QCOMPARE(entries(), (QStringList{m_videos + "/b.mpg", m_videos + "/A.avi", m_videos + "/b.mpg",
                                     m_videos + "/c.MPEG"}));
    // Four entries: in order of selection, random offered.
    QVERIFY(control<QRadioButton>("optInOrderOfSelection")->isChecked());
    QVERIFY(!control<QRadioButton>("optInRandomOrder")->isChecked());
    QVERIFY(control<QRadioButton>("optInRandomOrder")->isEnabled());
}

void TestFrmFileLister::addAllOfThreeSelectsRandomOrder()
{
    QVERIFY(openShown());
    // With no loaded entries, Add All gives three entries, and that rule then selects random.
    clickButton("Command4");
    QCOMPARE(frmFileLister::get()->listCount(), 3);
    QVERIFY(control<QRadioButton>("optInRandomOrder")->isChecked());
    QVERIFY(!control<QRadioButton>("optInOrderOfSelection")->isChecked());
    QVERIFY(control<QRadioButton>("optInOrderOfSelection")->isEnabled());
}

void TestFrmFileLister::clickingAnEntryRemovesIt()
{
    writePlaylist("h\r\n 5 \r\n/a\r\n/b\r\n/c\r\n/d\r\n/e\r\n");
    QVERIFY(openShown());
    auto *order = control<QRadioButton>("optInOrderOfSelection");
    auto *random = control<QRadioButton>("optInRandomOrder");
    // The click lands near the left edge at half height, inside the radio button, as a user's
    // click would.
    QTest::mouseClick(random, Qt::LeftButton, {}, QPoint(8, random->height() / 2));
    QVERIFY(random->isChecked());

    // Clicking row 1 removes "/b"; the option rule runs again after each removal.
    clickEntry(1);
    QCOMPARE(entries(), (QStringList{"/a", "/c", "/d", "/e"}));
    QVERIFY(random->isChecked()); // four left: unchanged
    clickEntry(1);
    QCOMPARE(entries(), (QStringList{"/a", "/d", "/e"}));
    QVERIFY(random->isChecked() && order->isEnabled() && !order->isChecked());
    clickEntry(2);
    // With two entries left, in-order is selected and random is disabled.
    QVERIFY(order->isChecked() && !random->isEnabled());
    clickEntry(0);
    QCOMPARE(entries(), QStringList{"/d"});
    // One entry disables and clears both options.
    QVERIFY(!order->isChecked() && !order->isEnabled() && !random->isChecked() && !random->isEnabled());
    // The same row again, now holding another entry, removes that one too.
    clickEntry(0);
    QCOMPARE(frmFileLister::get()->listCount(), 0);
}

void TestFrmFileLister::keysRemoveButFocusAloneDoesNot()
{
    writePlaylist("h\r\n 3 \r\n/a\r\n/b\r\n/c\r\n");
    QVERIFY(openShown());
    auto *list1 = control<QListWidget>("List1");
    list1->setFocus(Qt::TabFocusReason);
    // Pending events run so that taking focus, which must add no action, has happened before the
    // count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(frmFileLister::get()->listCount(), 3);
    // Space selects the entry under the keyboard cursor, the first.
    QTest::keyClick(list1, Qt::Key_Space);
    // Space removes the first entry, "/a".
    QCOMPARE(entries(), (QStringList{"/b", "/c"}));
    // Nothing is selected after a removal: Down selects the first again.
    QTest::keyClick(list1, Qt::Key_Down);
    // Down removes "/b", now the first entry, leaving "/c".
    QCOMPARE(entries(), QStringList{"/c"});
}

void TestFrmFileLister::clearAllDeletesTheFileEvenWhenCancelled()
{
    writePlaylist("h\r\n 3 \r\n/a\r\n/b\r\n/c\r\n");
    settings::writeText(settings::PlayInRandomOrder, QStringLiteral("True"));
    QVERIFY(openShown());
    // Command5 empties the list and removes the playlist file at once, and writes the random-order
    // setting as False.
    clickButton("Command5");
    QCOMPARE(frmFileLister::get()->listCount(), 0);
    QVERIFY(!QFile::exists(playlistPath()));
    QCOMPARE(setting(settings::PlayInRandomOrder), QStringLiteral("False"));
    for (const char *name : {"optInOrderOfSelection", "optInRandomOrder"}) {
        QVERIFY(!control<QRadioButton>(name)->isChecked());
        QVERIFY(!control<QRadioButton>(name)->isEnabled());
    }
    clickButton("Command2");
    QVERIFY(!frmFileLister::isLoaded());
    flushDeletes();
    // Cancelling afterwards does not bring the file back.
    QVERIFY(!QFile::exists(playlistPath()));
    QVERIFY(m_boxes.isEmpty());
}

void TestFrmFileLister::saveWritesFileAndSettingsAndCloses()
{
    writePlaylist("1000\r\n 2 \r\n/x.mpg\r\n/y.mpg\r\n");
    QVERIFY(openShown());
    clickFile(QStringLiteral("c.MPEG"));
    auto *random = control<QRadioButton>("optInRandomOrder");
    QTest::mouseClick(random, Qt::LeftButton, {}, QPoint(8, random->height() / 2));
    QVERIFY(random->isChecked());

    // Command1 saves and unloads the form.
    clickButton("Command1");
    QVERIFY(!frmFileLister::isLoaded());
    flushDeletes();
    // The header "1000" is kept, the count is written with a space on each side, and the new path
    // is written as the file system's encoding of the folder.
    QCOMPARE(playlistBytes(), "1000\r\n 3 \r\n/x.mpg\r\n/y.mpg\r\n" + QFile::encodeName(m_videos) + "/c.MPEG\r\n");
    QCOMPARE(setting(settings::PlayInRandomOrder), QStringLiteral("True"));
    QCOMPARE(setting(settings::PathToLastDirectoryFrmFileLister), m_videos);
    QVERIFY(m_boxes.isEmpty());
    // The next load reads what was saved.
    QCOMPARE(frmFileLister::get()->listCount(), 3);
    // The saved setting makes the reloaded form select random again.
    QVERIFY(control<QRadioButton>("optInRandomOrder")->isChecked());
}

void TestFrmFileLister::saveWithNoFileWritesEmptyHeaderAndZero()
{
    QVERIFY(openShown());
    clickButton("Command1");
    flushDeletes();
    // With no playlist loaded, the header line is empty and the count is 0.
    QCOMPARE(playlistBytes(), QByteArray("\r\n 0 \r\n"));
    QCOMPARE(setting(settings::PlayInRandomOrder), QStringLiteral("False"));
}

// A video whose name was written under a Latin-1 locale: its byte e9 is no
// UTF-8, and the entry must still name the file after a load and a save.
void TestFrmFileLister::pathsThatAreNotUtf8AreListedAndKept()
{
    // The file is made with the system's open call, because the name is built from raw bytes and
    // not from a QString.
    const QByteArray video = QFile::encodeName(m_videos) + "/caf\xe9.mpg";
    const int fd = ::open(video.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt's own removal of the folder cannot see this name.
    const auto remove = qScopeGuard([&] { ::unlink(video.constData()); });
    // The header holds the same non-UTF-8 byte, and it must come back unchanged on save as well.
    const QByteArray bytes = "h\xe9\r\n 2 \r\n" + video + "\r\n/v/b.mpg\r\n";
    writePlaylist(bytes);
    frmFileLister *form = openShown();
    QVERIFY(form);
    QCOMPARE(form->listCount(), 2);
    struct stat st {};
    // Encoding the stored entry back must give the exact bytes on disk, which stat then finds.
    QCOMPARE(::stat(encodeFileName(form->listItem(0)).constData(), &st), 0);
    // Shown as one line that reads like its path.
    auto *list = control<QListWidget>("List1");
    // Only the readable start and end of the entry's displayed text are checked.
    QVERIFY(list->item(0)->text().startsWith(m_videos + QStringLiteral("/caf")));
    QVERIFY(list->item(0)->text().endsWith(QStringLiteral(".mpg")));

    clickButton("Command1");
    flushDeletes();
    // After a load and a save, every byte of the file is unchanged.
    QCOMPARE(playlistBytes(), bytes);
}

void TestFrmFileLister::failedSaveKeepsWindowAndList()
{
    // A folder where the playlist file should be: the save cannot replace it.
    QVERIFY(QDir().mkpath(playlistPath()));
    // Nothing is loaded from the folder that stands at the playlist path, so the list starts
    // empty.
    frmFileLister *form = openShown();
    QVERIFY(form);
    clickFile(QStringLiteral("b.mpg"));
    clickButton("Command1");

    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("The play list could not be saved.  ")), qPrintable(m_boxes[0].text));
    // The fixed opening of the message is followed by some further text.
    QVERIFY(m_boxes[0].text.size() > QStringLiteral("The play list could not be saved.  ").size());
    QCOMPARE(m_boxes[0].title, rt::SoftwareTitle);
    QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    // After a failed save, the form stays loaded and visible with its entry, and the random-order
    // setting is not written.
    QVERIFY(frmFileLister::isLoaded());
    QVERIFY(form->isVisible());
    QCOMPARE(entries(), QStringList{m_videos + "/b.mpg"});
    QCOMPARE(setting(settings::PlayInRandomOrder), QStringLiteral("<none>"));
    QVERIFY(QFileInfo(playlistPath()).isDir());
}

void TestFrmFileLister::cancelExitAndCloseBoxWriteNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("File, Exit") << "exit";
    QTest::newRow("close box") << "close";
}

void TestFrmFileLister::cancelExitAndCloseBoxWriteNothing()
{
    QFETCH(QString, how);
    const QByteArray before("h\r\n 1 \r\n/a\r\n");
    writePlaylist(before);
    frmFileLister *form = openShown();
    QVERIFY(form);
    clickFile(QStringLiteral("b.mpg"));
    // The click raises the count to two, so any write would show in the bytes compared below.
    QCOMPARE(form->listCount(), 2);

    if (how == u"cancel") {
        clickButton("Command2");
    } else if (how == u"exit") {
        clickMenuBar(QStringLiteral("&File"));
        // Clicking the File menu's title opens it as the active popup, and its first action is the
        // one clicked.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(0)).center());
    } else {
        // close() goes the same way as the close box.
        form->close();
    }
    QVERIFY(!frmFileLister::isLoaded());
    flushDeletes();
    QCOMPARE(playlistBytes(), before);
    QCOMPARE(setting(settings::PlayInRandomOrder), QStringLiteral("<none>"));
    // A new load reads the file as it was, with one entry.
    QCOMPARE(frmFileLister::get()->listCount(), 1);
}

void TestFrmFileLister::escapeDoesNotClose()
{
    frmFileLister *form = openShown();
    QVERIFY(form);
    // Escape leaves the form loaded and shown.
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(frmFileLister::isLoaded());
    QVERIFY(form->isVisible());
}

void TestFrmFileLister::modalRunEndsWithTheForm()
{
    writePlaylist("h\r\n 1 \r\n/a\r\n");
    frmFileLister *form = frmFileLister::get();
    // The timer is set before exec so that it fires inside exec's own loop, where Command2 ends
    // the run with Rejected and unloads the form.
    QTimer::singleShot(0, form, [this] { clickButton("Command2"); });
    QCOMPARE(form->exec(), int(QDialog::Rejected));
    QVERIFY(!frmFileLister::isLoaded());
    flushDeletes();

    // get() builds a new form here; Command1 saves it, and exec returns Accepted.
    QTimer::singleShot(0, frmFileLister::get(), [this] { clickButton("Command1"); });
    QCOMPARE(frmFileLister::get()->exec(), int(QDialog::Accepted));
    QVERIFY(!frmFileLister::isLoaded());
}

void TestFrmFileLister::helpMenuShowsInstructions()
{
    QVERIFY(openShown());
    clickMenuBar(QStringLiteral("&Help"));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Instructions For Creating A Play List"));
    QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    QCOMPARE(m_boxes[0].text,
             QStringLiteral("1st - Select Drive.\r\n\r\n"
                            "2nd - Double-Click folders to 'drill' to one containing video files.\r\n\r\n"
                            "3rd - Click video files listed in top right file list box to add to play list box on bottom.\r\n\r\n"
                            "4th - Click 'Close and Save Play List' button to save the Play List.\r\n\r\n"
                            "Note: Click files in Play List box to remove.\r\n\r\n"
                            "You may also click the 'Search Hard Drive' button to scan your hard drive for videos."));
}

void TestFrmFileLister::unavailableDriveShowsMessageAndGoesBack()
{
    QVERIFY(openShown());
    auto *drive1 = control<DriveListBox>("Drive1");
    auto *dir1 = control<DirListBox>("Dir1");
    // A drive listed earlier that is no longer mounted.
    const QString gone = m_sandbox->filePath(QStringLiteral("cdrom"));
    // The folder exists on disk, but the form must still refuse it as a drive.
    QVERIFY(QDir().mkpath(gone));
    // The root is listed first, so it is the current drive, and Down then tries cdrom.
    drive1->setVolumes({{QStringLiteral("/"), QStringLiteral("root")}, {gone, QStringLiteral("cdrom")}});
    QCOMPARE(drive1->drive(), QStringLiteral("/"));

    drive1->setFocus();
    QTest::keyClick(drive1, Qt::Key_Down);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Quorlix Software"));
    QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
    QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("There is no disc in the disc Drive.  Please place a disc")));
    // After the message, the drive goes back to the root and Dir1 stays on the videos folder.
    QCOMPARE(drive1->drive(), QStringLiteral("/"));
    QCOMPARE(dir1->path(), m_videos);

    // Choosing the root drive from another opens its root folder.
    drive1->setVolumes({{gone, QStringLiteral("cdrom")}});
    // Listing cdrom alone first makes it current; adding the root after it keeps cdrom current, so
    // Down then moves to the root.
    drive1->setVolumes({{gone, QStringLiteral("cdrom")}, {QStringLiteral("/"), QStringLiteral("root")}});
    QCOMPARE(drive1->drive(), gone);
    QTest::keyClick(drive1, Qt::Key_Down);
    // Moving to an available drive shows no further message, and both lists open its root folder.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(dir1->path(), QStringLiteral("/"));
    QCOMPARE(control<FileListBox>("File1")->path(), QStringLiteral("/"));
}

void TestFrmFileLister::fullListRefusesMoreFromThisWindow()
{
    // Exactly 32767 identical entries, the most the list holds.
    QByteArray bytes("h\r\n 32767 \r\n");
    for (int i = 0; i < 32767; ++i)
        bytes += "/v.mpg\r\n";
    writePlaylist(bytes);
    frmFileLister *form = openShown();
    QVERIFY(form);
    QCOMPARE(form->listCount(), 32767);
    clickFile(QStringLiteral("b.mpg"));
    // A click in this window is refused with a message, and the count does not change.
    QCOMPARE(form->listCount(), 32767);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("The play list is full.  It can hold no more than 32767 videos."));
    // Other windows adding to a full list get the run time's error 7.
    int error = 0;
    // addEntry on a full list throws rt::RuntimeError numbered rt::ErrOutOfMemory, adds nothing
    // and leaves the form loaded.
    try {
        form->addEntry(QStringLiteral("/w.mpg"));
    } catch (const rt::RuntimeError &e) {
        error = e.number();
    }
    QCOMPARE(error, int(rt::ErrOutOfMemory));
    QCOMPARE(form->listCount(), 32767);
    QVERIFY(frmFileLister::isLoaded());
}

void TestFrmFileLister::addEntryForOtherWindows()
{
    writePlaylist("h\r\n 1 \r\n/a\r\n");
    frmFileLister *form = frmFileLister::get();
    // addEntry adds even an entry already listed, and it works on the hidden form.
    form->addEntry(QStringLiteral("/a"));
    // Adding alone leaves the options as they were.
    QVERIFY(!control<QRadioButton>("optInRandomOrder")->isEnabled());
    form->addEntry(QStringLiteral("/b"));
    // Run after three entries, the add-all rule selects random, as pressing Add All does in
    // addAllOfThreeSelectsRandomOrder.
    form->applyOptionRuleAfterAddingAll();
    QCOMPARE(entries(), (QStringList{"/a", "/a", "/b"}));
    QVERIFY(control<QRadioButton>("optInRandomOrder")->isChecked());
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TestFrmFileLister)
#include "tst_frmfilelister.moc"
