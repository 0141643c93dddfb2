/*
 * Binds the search window's named controls to a SearchWalk, which runs synchronously inside the
 * Start Search click. The walk calls letUserInterfaceRun once per folder. That hook shows pending
 * finds and the walk's folder at set intervals, then processes events, so Stop, Reset, a
 * found-list click or a folder change all run inside the walk. Finds reach m_pending through
 * addFound and get into the list only in showFound. m_walking and m_folders are set only for the
 * length of runWalk, and closeWhenWalkEnds defers a close to the end of cmdSearch_Click.
 */
#include "playlist/searchpanel.h"

#include "platform/core/conversions.h"
#include "platform/core/folderentries.h"
#include "platform/core/runtimeerror.h"
#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/formkit.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The folder list opens here at start and on Reset.
const QString RootFolder = QStringLiteral("/");
// Put into an empty pattern box when Start Search is clicked.
const QString EmptyPatternsBecome = QStringLiteral("*.mpg");
const QString ListFullText = QStringLiteral(
    "The list box is full or you have run out of memory. Searching has been discontinued.  Please select folders one "
    "at a time or drill deeper into the directory tree to continue search.");

// How often a running walk shows its finds and the folder it is in.
constexpr int ShowFoundEveryMs = 50;
constexpr int ShowFolderEveryMs = 100;

// Focus moving in from another window or a popup does not run the got-focus and lost-focus
// handlers.
bool isFocusChangeInsideWindow(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

SearchPanel::SearchPanel(QWidget *form)
    : QObject(form)
    , m_form(form)
    , m_walk(SearchWalk::Hooks{[this] { letUserInterfaceRun(); }, [this](const QStringList &paths) { return addFound(paths); }})
{
    using forms::control;
    txtSearchSpec = control<QLineEdit>(form, "txtSearchSpec");
    drvList = control<DriveListBox>(form, "drvList");
    dirList = control<DirListBox>(form, "dirList");
    filList = control<FileListBox>(form, "filList");
    Frame3 = control<QGroupBox>(form, "Frame3");
    lstFoundFiles = control<QListWidget>(form, "lstFoundFiles");
    lblCount = control<QLabel>(form, "lblCount");
    cmdSearch = control<QPushButton>(form, "cmdSearch");
    cmdExit = control<QPushButton>(form, "cmdExit");
    // The design caption, which is restored before each walk and on Reset and begins every walk
    // note.
    m_frameCaption = Frame3->title();

    forms::on(cmdSearch, &QPushButton::clicked, form, [this] { cmdSearch_Click(); });
    forms::on(cmdExit, &QPushButton::clicked, form, [this] { cmdExit_Click(); });
    forms::on(control<QPushButton>(form, "cmdReset"), &QPushButton::clicked, form, [this] { cmdReset_Click(); });
    forms::on(txtSearchSpec, &QLineEdit::textChanged, form, [this] { txtSearchSpec_Change(); });
    forms::on(dirList, &DirListBox::change, form, [this] { dirList_Change(); });
    forms::on(drvList, &DriveListBox::change, form, [this] { drvList_Change(); });
    // A click on an entry, or a key that selects another.
    forms::on(lstFoundFiles, &QListWidget::itemClicked, form, [this] { lstFoundFiles_Click(); });
    forms::on(lstFoundFiles, &QListWidget::itemSelectionChanged, form, [this] { lstFoundFiles_Click(); });
    txtSearchSpec->installEventFilter(this);
    dirList->installEventFilter(this);

    rt::ignoreErrors([this] { dirList->setPath(RootFolder); });
    // Blocked so that matching the drive to the folder does not run drvList_Change and reopen a
    // folder.
    const QSignalBlocker blocker(drvList);
    drvList->setDrive(dirList->path());
}

void SearchPanel::stopSearch()
{
    m_walk.stop();
}

void SearchPanel::closeWhenWalkEnds(std::function<void()> close)
{
    // A running walk ends at its next folder, and the stored close runs at the end of
    // cmdSearch_Click.
    m_walk.stop();
    if (m_walking)
        m_closeAfterWalk = std::move(close);
    else
        close();
}

QStringList SearchPanel::foundEntries()
{
    // Flushes pending finds first, so a running walk's entries are included.
    showFound();
    QStringList entries;
    entries.reserve(lstFoundFiles->count());
    for (int row = 0; row < lstFoundFiles->count(); ++row)
        entries.append(lstFoundFiles->item(row)->text());
    return entries;
}

QString SearchPanel::selectedEntry() const
{
    const QList<QListWidgetItem *> selected = lstFoundFiles->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void SearchPanel::cmdSearch_Click()
{
    // Clicks queued behind a Stop while the walk was in a large folder reach
    // here before that walk has ended; one walk at a time.
    if (m_walking)
        return;
    // A folder highlighted but not opened is opened first; the next click
    // searches it.
    if (dirList->highlightedPath() != dirList->path()) {
        openFolder(dirList->highlightedPath());
        return;
    }
    // Stop takes Start Search's place while the walk runs.
    cmdExit->show();
    cmdSearch->hide();
    if (txtSearchSpec->text().isEmpty())
        txtSearchSpec->setText(EmptyPatternsBecome);
    filList->setPattern(txtSearchSpec->text());

    // Returns only once the walk has ended, and all events run inside it.
    runWalk();

    // The walk may have moved the folder list, so the hidden file list follows it.
    filList->setPath(dirList->path());
    cmdExit->hide();
    cmdSearch->show();
    // std::exchange empties the stored close before running it, so the close sees none pending.
    if (m_closeAfterWalk)
        std::exchange(m_closeAfterWalk, {})();
}

void SearchPanel::cmdExit_Click()
{
    cmdSearch->show();
    cmdExit->hide();
    m_walk.stop();
}

void SearchPanel::cmdReset_Click()
{
    m_walk.stop();
    lstFoundFiles->clear();
    // Pending finds of a running walk are dropped too, so they never reach the cleared list.
    m_pending.clear();
    lblCount->setText(QStringLiteral("0"));
    Frame3->setTitle(m_frameCaption);
    // Setting the text runs txtSearchSpec_Change, which also passes these patterns to a running
    // walk.
    txtSearchSpec->setText(DesignPatterns);
    openFolder(RootFolder);
    txtSearchSpec->setFocus();
    cmdSearch->show();
    cmdExit->hide();
}

void SearchPanel::txtSearchSpec_Change()
{
    try {
        // A pattern that filList rejects throws, so the walk only receives patterns filList
        // accepted.
        filList->setPattern(txtSearchSpec->text());
        m_walk.setPattern(FilePattern(filList->pattern()));
    } catch (const rt::RuntimeError &error) {
        // Errors other than a bad property value go on to the caller.
        if (error.number() != rt::ErrInvalidPropertyValue)
            throw;
        // Takes back the character just typed; the old patterns stay.
        QCoreApplication::postEvent(txtSearchSpec, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
        // Posted rather than sent, so the backspace arrives after this text change has finished.
        QCoreApplication::postEvent(txtSearchSpec, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier));
    }
}

void SearchPanel::txtSearchSpec_GotFocus()
{
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, txtSearchSpec, &QLineEdit::selectAll);
}

void SearchPanel::dirList_Change()
{
    filList->setPath(dirList->path());
}

void SearchPanel::dirList_LostFocus()
{
    // Leaving the folder list opens the highlighted folder, as Start Search would.
    if (dirList->highlightedPath() != dirList->path())
        openFolder(dirList->highlightedPath());
}

void SearchPanel::drvList_Change()
{
    try {
        dirList->openDrive(drvList->drive());
    } catch (const rt::RuntimeError &) {
        const QSignalBlocker blocker(drvList);
        drvList->setDrive(dirList->path());
    }
}

void SearchPanel::lstFoundFiles_Click()
{
    // Choosing a find ends a running walk at its next folder.
    m_walk.stop();
    cmdSearch->show();
    cmdExit->hide();
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearchSpec && event->type() == QEvent::FocusIn && isFocusChangeInsideWindow(event))
        forms::handle(m_form, [this] { txtSearchSpec_GotFocus(); });
    else if (watched == dirList && event->type() == QEvent::FocusOut && isFocusChangeInsideWindow(event))
        forms::handle(m_form, [this] { dirList_LostFocus(); });
    // Returns false, so the controls still get their focus events.
    return false;
}

void SearchPanel::runWalk()
{
    const QString start = dirList->path();
    // The walk stays on the file system of the start folder.
    WalkFolderList folders(fileSystemOf(start));
    // Points at this local list only while the walk runs, for letUserInterfaceRun and
    // showWalkFolder, and is cleared before returning.
    m_folders = &folders;
    // Makes further Start Search clicks return at once and closeWhenWalkEnds defer.
    m_walking = true;
    m_pending.clear();
    // An invalid timer makes the first find show at once rather than after 50 ms.
    m_sinceFoundShown.invalidate();
    m_sinceFolderShown.start();
    m_folderShown = start;
    Frame3->setTitle(m_frameCaption);
    // Takes the pattern in force now, even if it changed since the last walk.
    m_walk.setPattern(FilePattern(filList->pattern()));

    const WalkEnd end = m_walk.run(folders, start);

    // Shows finds still pending when the walk ended.
    showFound();
    m_walking = false;
    m_folders = nullptr;
    // The folder list shows the folder the walk ended in.
    if (!folders.path().isEmpty() && folders.path() != dirList->path())
        openFolder(folders.path());
    showWalkNote();
    if (end == WalkEnd::ListFull)
        rt::msgBox(ListFullText, rt::MsgBoxOkOnly, QString(), m_form);
}

void SearchPanel::letUserInterfaceRun()
{
    // For example, after a showing, finds at 10 ms and 30 ms wait together until a call at 50 ms
    // or later.
    const bool findsDue = m_sinceFoundShown.isValid() ? m_sinceFoundShown.elapsed() >= ShowFoundEveryMs : true;
    if (findsDue)
        showFound();
    if (m_sinceFolderShown.elapsed() >= ShowFolderEveryMs)
        showWalkFolder();

    // Any handler, including Stop, Reset or a close, may run here.
    QCoreApplication::processEvents();

    if (rt::ending())
        m_walk.stop();
    // The user opened another folder in the folder list: the walk goes on
    // from there.
    if (dirList->path() != m_folderShown) {
        m_folderShown = dirList->path();
        // Moves the walk's own list, so the walk continues from the user's folder.
        m_folders->setPath(m_folderShown);
    }
}

int SearchPanel::addFound(const QStringList &paths)
{
    // Room counts both shown and pending entries; for example, 32760 shown and 5 pending leave
    // room for 2, so of 4 paths only 2 are taken and the walk ends ListFull.
    const qsizetype room = std::max<qsizetype>(0, MaxFound - lstFoundFiles->count() - m_pending.size());
    const qsizetype taken = std::min(paths.size(), room);
    m_pending += paths.mid(0, taken);
    return int(taken);
}

void SearchPanel::showFound()
{
    if (m_pending.isEmpty())
        return;
    lstFoundFiles->addItems(m_pending);
    // Adds the pending count to the number the label shows.
    lblCount->setText(rt::str(rt::val(lblCount->text()) + double(m_pending.size())));
    m_pending.clear();
    // The next 50 ms interval runs from this showing.
    m_sinceFoundShown.start();
}

void SearchPanel::showWalkFolder()
{
    m_sinceFolderShown.start();
    if (m_folders->path() != dirList->path())
        openFolder(m_folders->path());
    // Recorded so letUserInterfaceRun treats only later changes as the user's.
    m_folderShown = dirList->path();
}

void SearchPanel::openFolder(const QString &folder)
{
    try {
        dirList->setPath(folder);
    } catch (const rt::RuntimeError &) {
        // Gone since it was listed, or a name the list cannot open: the
        // list shows what is there now.
        dirList->refresh();
    }
}

void SearchPanel::showWalkNote()
{
    QStringList notes;
    const int unreadable = m_walk.unreadableFolders();
    // Each count gets a singular or plural note, so 3 unreadable folders and 1 left-out name give
    // the caption followed by "(3 folders could not be read; 1 name with a line break left out)".
    if (unreadable == 1)
        notes.append(QStringLiteral("1 folder could not be read"));
    else if (unreadable > 1)
        notes.append(QStringLiteral("%1 folders could not be read").arg(unreadable));
    const int leftOut = m_walk.leftOutNames();
    if (leftOut == 1)
        notes.append(QStringLiteral("1 name with a line break left out"));
    else if (leftOut > 1)
        notes.append(QStringLiteral("%1 names with line breaks left out").arg(leftOut));
    Frame3->setTitle(notes.isEmpty() ? m_frameCaption
                                     : m_frameCaption + QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + u')');
}
