#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "playlist/frmchooseorsearch.h"
#include "playlist/frmsinglefilesearch.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/formcheck.h"
#include "support/messageboxrecorder.h"
#include "support/sandbox.h"
#include "walktree.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// The dialog's own Open button, as a user presses it.
void pressOpen(QFileDialog *dialog)
{
    // The button box exists only because the dialog is not native, which
    // dialogIsGivenTheFiltersTitleAndFolder checks.
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QPushButton *open = buttons->button(QDialogButtonBox::Open);
    // The button must be enabled, since a click on a disabled button would be ignored and the test
    // would go on as if Open had been pressed.
    QVERIFY(open && open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

} // namespace

class TestFrmChooseOrSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void dialogIsGivenTheFiltersTitleAndFolder();
    void choosingAFileWritesThePathAndItsFolder_data();
    void choosingAFileWritesThePathAndItsFolder();
    void theNextDialogStartsWhereTheLastChoiceWas();
    void cancelledDialogWritesNothingAndTheChooserStays();
    void cancelWritesNothing();
    void searchWayOpensTheSearchOwnedByTheOwnerThenCloses();

private:
    frmChooseOrSearch *openShown(QWidget *owner = nullptr);
    QFileDialog *openDialog();
    QString setting(const settings::Key &key) const;
    QStringList shownFiles(QFileDialog *dialog) const;

    // Held in an optional so that init can build a new sandbox for each test and cleanup can drop
    // it.
    std::optional<testkit::Sandbox> m_sandbox;
    testkit::MessageBoxRecorder m_boxes;
    // A QPointer becomes null when the form is deleted, so cleanup's delete is harmless after a
    // test has already deleted the form itself.
    QPointer<frmChooseOrSearch> m_form;
    // Recorded once, before any test changes the working folder, so that cleanup can restore it.
    QString m_startFolder;
};

void TestFrmChooseOrSearch::initTestCase()
{
    forms::quitWhenNoneLoaded(false);
    m_startFolder = QDir::currentPath();
}

void TestFrmChooseOrSearch::init()
{
    m_sandbox.emplace();
    QVERIFY(m_sandbox->isValid());
    forms::quitWhenNoneLoaded(false);
    m_boxes.clear();
}

void TestFrmChooseOrSearch::cleanup()
{
    // None of these ways shows a message.
    QVERIFY(m_boxes.isEmpty());
    // Deleted before the working folder is restored and the sandbox is dropped.
    delete m_form;
    QDir::setCurrent(m_startFolder);
    m_sandbox.reset();
}

frmChooseOrSearch *TestFrmChooseOrSearch::openShown(QWidget *owner)
{
    m_form = new frmChooseOrSearch(owner);
    m_form->show();
    // Returns null when the window never becomes exposed, so the caller's QVERIFY fails there
    // rather than later.
    if (!QTest::qWaitForWindowExposed(m_form))
        return nullptr;
    return m_form;
}

QFileDialog *TestFrmChooseOrSearch::openDialog()
{
    // The click has to return with the dialog still shown; openDialog returns null if the form has
    // no visible QFileDialog child.
    QTest::mouseClick(forms::control<QPushButton>(m_form, "cmdChooseFromDialogMethod"), Qt::LeftButton);
    auto *dialog = m_form->findChild<QFileDialog *>();
    if (!dialog || !dialog->isVisible())
        return nullptr;
    return dialog;
}

QString TestFrmChooseOrSearch::setting(const settings::Key &key) const
{
    return GetSetting(settings::Application, settings::Section, key.keyName(), QStringLiteral("<none>"));
}

// The names the dialog lists in its folder under its chosen filter.
QStringList TestFrmChooseOrSearch::shownFiles(QFileDialog *dialog) const
{
    // "listView" is the object name of the list inside Qt's widget-based file dialog; without it,
    // or without the model, the marker "<no view>" fails the comparison.
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    auto *model = dialog->findChild<QFileSystemModel *>();
    if (!view || !model)
        return {QStringLiteral("<no view>")};
    // QFileSystemModel loads folders in the background, so the helper waits up to five seconds for
    // rows; if none appear it returns an empty list, which QTRY_COMPARE then retries.
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    if (!QTest::qWaitFor([&] { return model->rowCount(folder) > 0; }, 5000))
        return {};
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row) {
        // Names are read through the view's own model at its root, and rows the view hides are
        // skipped, so only names the chosen filter lets through are kept.
        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
        if (index.isValid() && !view->isRowHidden(row))
            names.append(index.data().toString());
    }
    // Sorted so that the comparisons do not depend on the order in which the model loads the
    // files.
    names.sort();
    return names;
}

void TestFrmChooseOrSearch::layout()
{
    frmChooseOrSearch *form = openShown();
    QVERIFY(form);
    // Any mismatch with the design is reported one per line in the failure message.
    const QStringList differences = formcheck::differences(form, frmChooseOrSearch::design());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    QCOMPARE(form->windowTitle(), QStringLiteral("Select Single Video File Search Method"));
    QCOMPARE(forms::control<QPushButton>(form, "cmdChooseFromDialogMethod")->text(),
             QStringLiteral("&Click here to \"drill to\" and choose your video file from a dialog window."));
}

void TestFrmChooseOrSearch::dialogIsGivenTheFiltersTitleAndFolder()
{
    WalkTree tree;
    // "b.AVI" has an upper-case extension and "d.txt" is not a video, so the filters must ignore
    // case and leave the text file out.
    QVERIFY(tree.add({"a.mpg", "b.AVI", "c.wmv", "d.txt", "e.mpeg"}));
    // Storing the tree path as the last folder is what makes the dialog open there, as the
    // directory check below shows.
    settings::writeText(settings::PathToLastDirectory, tree.path());
    QVERIFY(openShown());
    QFileDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose Video File to play in screensaver"));
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->directory().absolutePath(), tree.path());
    QVERIFY(dialog->isModal());

    // The filter box shows each description as given, the first chosen.
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown.append(types->itemText(i));
    QCOMPARE(shown, QStringList({
                        QStringLiteral("All Compatible Video File Types (*.mpg;*.mpv;*.mpeg;*.avi;*.vid;*.mpe;*.wmv)"),
                        QStringLiteral("MPG Videos (*.mpg)"),
                        QStringLiteral("MPV Videos (*.mpv)"),
                        QStringLiteral("AVI Videos (*.avi)"),
                        QStringLiteral("MPEG Videos (*.mpeg)"),
                        QStringLiteral("VID Videos (*.vid)"),
                        QStringLiteral("MPE Videos (*.mpe)"),
                        QStringLiteral("WMV Videos (*.wmv)"),
                        QStringLiteral("All Files (*.*)"),
                    }));
    QCOMPARE(types->currentIndex(), 0);
    // Each filter lists what its patterns name.
    QTRY_COMPARE(shownFiles(dialog), QStringList({"a.mpg", "b.AVI", "c.wmv", "e.mpeg"}));
    // Index 7 is the eighth filter listed above, WMV Videos, and index 8 is All Files, which also
    // shows d.txt.
    dialog->selectNameFilter(frmChooseOrSearch::nameFilters(frmChooseOrSearch::filterText()).at(7));
    QTRY_COMPARE(shownFiles(dialog), QStringList({"c.wmv"}));
    dialog->selectNameFilter(frmChooseOrSearch::nameFilters(frmChooseOrSearch::filterText()).at(8));
    QTRY_COMPARE(shownFiles(dialog), QStringList({"a.mpg", "b.AVI", "c.wmv", "d.txt", "e.mpeg"}));
    // Closing the dialog without a choice leaves the settings untouched before cleanup checks for
    // message boxes.
    dialog->reject();
}

void TestFrmChooseOrSearch::choosingAFileWritesThePathAndItsFolder_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("in the start folder") << QByteArray("clip.mpg");
    // A nested folder with a space in its name checks that the whole path, not only the file name,
    // reaches the settings.
    QTest::newRow("in a deeper folder") << QByteArray("Videos/Holiday 2/beach.avi");
}

void TestFrmChooseOrSearch::choosingAFileWritesThePathAndItsFolder()
{
    QFETCH(QByteArray, file);
    WalkTree tree;
    QVERIFY(tree.add(file));
    const QString path = tree.pathOf(file);
    // For ".../Videos/Holiday 2/beach.avi" this gives ".../Videos/Holiday 2", the part before the
    // last slash.
    const QString folder = path.left(path.lastIndexOf(u'/'));
    QVERIFY(openShown());
    QFileDialog *dialog = openDialog();
    QVERIFY(dialog);
    dialog->setDirectory(folder);
    // mid skips the folder and its slash, leaving the bare name, for example "beach.avi".
    dialog->selectFile(path.mid(folder.size() + 1));
    pressOpen(dialog);

    QCOMPARE(setting(settings::VideoFile), path);
    QCOMPARE(setting(settings::PathToLastDirectory), folder);
    QCOMPARE(setting(settings::PathToLastDirectoryFormDrag), folder);
    // The working folder also moves to the chosen file's folder, which cleanup later undoes.
    QCOMPARE(QDir::currentPath(), folder);
    QVERIFY(!m_form->isVisible());
    // Choosing a file hides the chooser and accepts it.
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
}

void TestFrmChooseOrSearch::theNextDialogStartsWhereTheLastChoiceWas()
{
    WalkTree tree;
    QVERIFY(tree.add({"A/B/one.mpg"}));
    QVERIFY(openShown());
    QFileDialog *dialog = openDialog();
    QVERIFY(dialog);
    // The first time, with nothing stored, the dialog starts at "/".
    QCOMPARE(dialog->directory().absolutePath(), QStringLiteral("/"));
    // Only the choice made below is stored, so the second dialog can start at A/B only through the
    // stored folder.
    dialog->setDirectory(tree.pathOf("A/B"));
    dialog->selectFile(QStringLiteral("one.mpg"));
    pressOpen(dialog);
    // Deleting the form makes the next openShown build a new one, so nothing carries over in
    // memory.
    delete m_form;

    QVERIFY(openShown());
    dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->directory().absolutePath(), tree.pathOf("A/B"));
    dialog->reject();
}

void TestFrmChooseOrSearch::cancelledDialogWritesNothingAndTheChooserStays()
{
    QVERIFY(openShown());
    QFileDialog *dialog = openDialog();
    QVERIFY(dialog);
    dialog->reject();
    // Cancelling the dialog leaves the chooser open, which allows the second try below with the
    // same form.
    QVERIFY(m_form->isVisible());
    QCOMPARE(setting(settings::VideoFile), QStringLiteral("<none>"));
    QCOMPARE(setting(settings::PathToLastDirectory), QStringLiteral("<none>"));

    // Another try works.
    WalkTree tree;
    // The tree is made after the cancel, so the first dialog never saw this folder.
    QVERIFY(tree.add({"x.wmv"}));
    dialog = openDialog();
    QVERIFY(dialog);
    dialog->setDirectory(tree.path());
    dialog->selectFile(QStringLiteral("x.wmv"));
    pressOpen(dialog);
    QCOMPARE(setting(settings::VideoFile), tree.pathOf("x.wmv"));
}

void TestFrmChooseOrSearch::cancelWritesNothing()
{
    QVERIFY(openShown());
    // The form's own Cancel button hides it with a Rejected result.
    QTest::mouseClick(forms::control<QPushButton>(m_form, "cmdCancel"), Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QCOMPARE(setting(settings::VideoFile), QStringLiteral("<none>"));
}

void TestFrmChooseOrSearch::searchWayOpensTheSearchOwnedByTheOwnerThenCloses()
{
    // A separate owner window makes it possible to check who becomes the parent of the search
    // window.
    QDialog owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QVERIFY(openShown(&owner));
    bool chooserOpenMeanwhile = false;
    QWidget *searchOwner = nullptr;
    // The timer is set before the click because the click does not return while the search window
    // is modal; the timer fires inside that modal run, when the search window is the active modal
    // widget.
    QTimer::singleShot(0, m_form, [&] {
        auto *search = qobject_cast<frmSingleFileSearch *>(QApplication::activeModalWidget());
        QVERIFY(search);
        searchOwner = search->parentWidget();
        chooserOpenMeanwhile = m_form->isVisible();
        // Cancelling the search ends its modal run, and only then does the click on
        // cmdChooseFileSearchMethod return.
        QTest::mouseClick(forms::control<QPushButton>(search, "cmdCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(forms::control<QPushButton>(m_form, "cmdChooseFileSearchMethod"), Qt::LeftButton);
    // The search window is parented to the chooser's owner, not to the chooser, and the chooser
    // stayed visible while the search ran but is hidden afterwards.
    QCOMPARE(searchOwner, &owner);
    QVERIFY(chooserOpenMeanwhile);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(setting(settings::VideoFile), QStringLiteral("<none>"));
}

QTEST_MAIN(TestFrmChooseOrSearch)
#include "tst_frmchooseorsearch.moc"
