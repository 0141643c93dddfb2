/*
 * Edits the playlist the screen saver plays in turn. A drive, folder and file browser fills a list
 * of full paths, and Save writes that list and the random-order choice. Only one editor exists at
 * a time: get() makes it on demand, unload() drops it, and g_instance is the shared reference that
 * every close path clears before the form is deleted. load() fills the list from the playlist file
 * and restores the last folder and order choice. After that, every addition or removal runs
 * applyRule so the two play-order options follow the list's size. Cancel, Exit and the close box
 * all leave without saving.
 */
#include "playlist/frmfilelister.h"

#include "platform/core/paths.h"
#include "platform/core/runtimeerror.h"
#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilesearch.h"
#include "playlist/playlistfile.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// The program's one reference to the editor.
QPointer<frmFileLister> g_instance;

const QString Caption = QStringLiteral("Quorlix Software") + QStringLiteral(" Video Screensaver Multiple File Playlist Configuration");
// Semicolon-separated patterns that limit which names File1 lists.
const QString VideoPatterns = QStringLiteral("*.mpv;*.mpg;*.avi;*.mpe;*.vid;*.wmv;*.mpeg");

const QString EmptyFileListText = QStringLiteral(
    "Use this button to add all of the files in the 'Videos Located' list box to the 'Video Files To Be Saved In Play List'.");
const QString EmptyFileListTitle = QStringLiteral("'Videos Located' File List Must Be Populated With Filenames");
const QString NoDiscText = QStringLiteral(
    "There is no disc in the disc Drive.  Please place a disc containing videos in the drive to select files.  "
    "Note: The disc will have to be in the drive in order to play videos added to the playlist from that disc.");
const QString NoDiscTitle = QStringLiteral("Quorlix Software");
const QString HelpTitle = QStringLiteral("Instructions For Creating A Play List");

} // namespace

// Makes a new form when none exists or the last one was unloaded or deleted. Because the QPointer
// goes null on deletion, a destroyed form is never returned.
frmFileLister *frmFileLister::get()
{
    if (!g_instance)
        g_instance = new frmFileLister();
    return g_instance;
}

// False as soon as unload() runs, even while the form is still waiting to be deleted.
bool frmFileLister::isLoaded()
{
    return !g_instance.isNull();
}

// g_instance is cleared before anything else, so a get() during the rest makes a fresh form, and
// closeForm and closeEvent do not call unload again.
void frmFileLister::unload()
{
    frmFileLister *form = g_instance;
    if (!form)
        return;
    g_instance = nullptr;
    // A visible form ends its exec with the result closeForm or closeEvent has already set.
    if (form->isVisible())
        form->done(form->result());
    // Inside one of its own handlers (Save, Cancel, Exit, the close box) the
    // form goes once that handler has returned.
    forms::deleteWhenIdle(form);
}

const forms::Design &frmFileLister::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmFileLister",
        .caption = Caption,
        .width = 8505,
        .height = 5805,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = "MS Sans Serif", .size = 8},
        .menus = {
            {.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuExit", .caption = "E&xit"}}},
            {.name = "mnuSearch",
             .caption = "&Search",
             .children = {{.name = "mnuSearchDrives",
                           .caption = "Click here to &Search your entire hard drive(s) for video files"}}},
            // A top-level item that acts when clicked.
            {.name = "mnuHelp", .caption = "&Help"},
        },
        .controls = {
            {.name = "Frame1", .kind = Kind::Frame, .caption = "Drive To Search", .rect = {120, 180, 2715, 735}, .tabIndex = 0},
            {.name = "Drive1", .kind = Kind::DriveListBox, .container = "Frame1", .rect = {120, 240, 2505, 315}, .tabIndex = 1},
            {.name = "Frame2", .kind = Kind::Frame, .caption = "Folder To Search", .rect = {120, 1140, 2715, 2475}, .tabIndex = 2},
            {.name = "Dir1", .kind = Kind::DirListBox, .container = "Frame2", .rect = {120, 240, 2505, 2115}, .tabIndex = 3},
            {.name = "Frame3", .kind = Kind::Frame, .caption = "Videos Located", .rect = {3000, 180, 2355, 3435}, .tabIndex = 4},
            {.name = "File1", .kind = Kind::FileListBox, .container = "Frame3", .rect = {120, 240, 2145, 3015}, .tabIndex = 5},
            {.name = "Frame4",
             .kind = Kind::Frame,
             .caption = "Videos To Be Saved In Play List",
             .rect = {120, 3780, 8235, 1815},
             .tabIndex = 6},
            {.name = "List1", .kind = Kind::ListBox, .container = "Frame4", .rect = {120, 240, 7995, 1425}, .tabIndex = 7},
            // The header label sits under the search button, which comes
            // after it and so covers it.
            {.name = "Label1", .kind = Kind::Label, .caption = "1000", .rect = {5640, 300, 495, 315}, .tabIndex = 8},
            {.name = "Command3", .kind = Kind::CommandButton, .caption = "&Search Hard Drive", .rect = {5460, 300, 2895, 375}, .tabIndex = 9},
            {.name = "Command4", .kind = Kind::CommandButton, .caption = "&Add All Files", .rect = {5460, 720, 2895, 375}, .tabIndex = 10},
            {.name = "Command5", .kind = Kind::CommandButton, .caption = "Clea&r All Files", .rect = {5460, 1140, 2895, 375}, .tabIndex = 11},
            {.name = "Command1",
             .kind = Kind::CommandButton,
             .caption = "Sa&ve Play List and/or Configuration",
             .rect = {5460, 1560, 2895, 375},
             .tabIndex = 12},
            {.name = "Command2", .kind = Kind::CommandButton, .caption = "&Cancel", .rect = {5460, 1980, 2895, 375}, .tabIndex = 13},
            {.name = "Frame5", .kind = Kind::Frame, .caption = "Play Videos", .rect = {5460, 2520, 2895, 1095}, .tabIndex = 14},
            {.name = "optInRandomOrder",
             .kind = Kind::OptionButton,
             .container = "Frame5",
             .caption = "In Random Order",
             .rect = {120, 300, 1995, 255},
             .tabIndex = 15},
            {.name = "optInOrderOfSelection",
             .kind = Kind::OptionButton,
             .container = "Frame5",
             .caption = "In Order Of Selection",
             .rect = {120, 720, 1995, 255},
             .tabIndex = 16},
        },
        // No button is its default or cancel button, and a focused button
        // does not answer Enter either.
        .focusedButtonEnter = forms::FocusedButtonEnter::Ignored,
    };
    return form;
}

// Controls are bound before load(), which reads and fills them.
frmFileLister::frmFileLister() : forms::Dialog(design())
{
    forms::track(this);
    bindControls();
    load();
}

// Clears the shared reference only if it still points here, so a newer instance made after
// unload() is left alone.
frmFileLister::~frmFileLister()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void frmFileLister::bindControls()
{
    using forms::control;
    Drive1 = control<DriveListBox>(this, "Drive1");
    Dir1 = control<DirListBox>(this, "Dir1");
    File1 = control<FileListBox>(this, "File1");
    List1 = control<QListWidget>(this, "List1");
    Label1 = control<QLabel>(this, "Label1");
    optInRandomOrder = control<QRadioButton>(this, "optInRandomOrder");
    optInOrderOfSelection = control<QRadioButton>(this, "optInOrderOfSelection");

    // Only names matching VideoPatterns appear in the file list.
    File1->setPattern(VideoPatterns);

    forms::on(Drive1, &DriveListBox::change, this, [this] { Drive1_Change(); });
    forms::on(Dir1, &DirListBox::change, this, [this] { Dir1_Change(); });
    forms::on(File1, &FileListBox::click, this, [this] { File1_Click(); });
    forms::on(List1, &QListWidget::itemSelectionChanged, this, [this] { List1_Click(); });
    forms::on(control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(control<QPushButton>(this, "Command2"), &QPushButton::clicked, this, [this] { Command2_Click(); });
    forms::on(control<QPushButton>(this, "Command3"), &QPushButton::clicked, this, [this] { Command3_Click(); });
    forms::on(control<QPushButton>(this, "Command4"), &QPushButton::clicked, this, [this] { Command4_Click(); });
    forms::on(control<QPushButton>(this, "Command5"), &QPushButton::clicked, this, [this] { Command5_Click(); });
    forms::on(control<QAction>(this, "mnuExit"), &QAction::triggered, this, [this] { mnuExit_Click(); });
    // The search menu item does the same as the Search Hard Drive button.
    forms::on(control<QAction>(this, "mnuSearchDrives"), &QAction::triggered, this, [this] { Command3_Click(); });
    forms::on(control<QAction>(this, "mnuHelp"), &QAction::triggered, this, [this] { mnuHelp_Click(); });
}

// An unreadable playlist gives an empty header and no entries. The header goes back out unchanged
// on Save.
void frmFileLister::load()
{
    // Every step ignores its own failures; what cannot be read is left out.
    const PlaylistContents playlist = PlaylistFile::read(PlaylistFile::defaultPath());
    Label1->setText(playlist.header);
    List1->addItems(playlist.entries);

    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Button));
    // The header label's text takes the button face colour; the label only carries the header from
    // load to Save.
    Label1->setPalette(palette);
    setWindowTitle(Caption);
    layout()->activate();
    rt::centreOnScreen(this);

    // A stored folder that cannot be opened leaves Dir1 where it was.
    rt::ignoreErrors([this] {
        Dir1->setPath(settings::readText(settings::PathToLastDirectoryFrmFileLister, settings::Reader::PlaylistEditor));
    });
    // The drive list shows the drive of the folder the list opened.
    {
        // Blocked so Drive1_Change does not open the drive afresh and replace the folder just
        // restored.
        const QSignalBlocker blocker(Drive1);
        Drive1->setDrive(Dir1->path());
    }

    // The rule sees the loaded count first; the saved random choice is applied over it, and if
    // that cannot be read the rule's choice stands.
    applyRule(PlayOrderRule::OnLoad);
    rt::ignoreErrors([this] {
        forms::setOption(optInRandomOrder, settings::readBoolean(settings::PlayInRandomOrder, settings::Reader::PlaylistEditor));
    });
}

int frmFileLister::listCount() const
{
    return List1->count();
}

// Negative or out-of-range indexes give an empty string rather than failing.
QString frmFileLister::listItem(int index) const
{
    const QListWidgetItem *item = index >= 0 ? List1->item(index) : nullptr;
    return item ? item->text() : QString();
}

void frmFileLister::addEntry(const QString &path)
{
    // The limit is raised as an out-of-memory runtime error, so the list never holds more than
    // MaxEntries. appendFromHere turns that error into a message.
    if (List1->count() >= PlaylistFile::MaxEntries)
        throw rt::RuntimeError(rt::ErrOutOfMemory);
    List1->addItem(path);
}

void frmFileLister::applyOptionRuleAfterAddingAll()
{
    applyRule(PlayOrderRule::AfterAddingAll);
}

QString frmFileLister::helpText()
{
    const QStringList lines = {
        QStringLiteral("1st - Select Drive."),
        QStringLiteral("2nd - Double-Click folders to 'drill' to one containing video files."),
        QStringLiteral("3rd - Click video files listed in top right file list box to add to play list box on bottom."),
        QStringLiteral("4th - Click 'Close and Save Play List' button to save the Play List."),
        QStringLiteral("Note: Click files in Play List box to remove."),
        QStringLiteral("You may also click the 'Search Hard Drive' button to scan your hard drive for videos."),
    };
    // Each instruction becomes its own paragraph, separated by a blank line in Windows line
    // endings.
    return lines.join(QStringLiteral("\r\n\r\n"));
}

QString frmFileLister::fullListText()
{
    return QStringLiteral("The play list is full.  It can hold no more than %1 videos.").arg(PlaylistFile::MaxEntries);
}

// The close is always accepted; the result is set to Rejected and the form goes through unload
// like Cancel.
void frmFileLister::closeEvent(QCloseEvent *event)
{
    // The close box closes without saving, as Cancel does.
    event->accept();
    forms::handle(this, [this] {
        setResult(QDialog::Rejected);
        if (g_instance == this)
            unload();
    });
}

void frmFileLister::Drive1_Change()
{
    try {
        Dir1->openDrive(Drive1->drive());
    } catch (const rt::RuntimeError &error) {
        // Errors other than a missing disc are dropped, and the folder list stays as it was.
        if (error.number() != rt::ErrDeviceUnavailable)
            return;
        rt::msgBox(NoDiscText, rt::MsgBoxInformation, NoDiscTitle, this);
        // Back to the drive of the open folder; the folder itself stays.
        const QSignalBlocker blocker(Drive1);
        // Blocked so resetting the drive does not run this handler again.
        Drive1->setDrive(Dir1->path());
    }
}

void frmFileLister::Dir1_Change()
{
    File1->setPath(Dir1->path());
}

void frmFileLister::File1_Click()
{
    // The play-order rule runs only when the entry was added; a full list shows its message and
    // nothing changes.
    if (appendFromHere(entryFor(File1->fileName())))
        applyRule(PlayOrderRule::AfterAddingOne);
}

void frmFileLister::List1_Click()
{
    // Clicking an entry selects it, and selecting it removes it.
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    if (selected.isEmpty())
        return;
    {
        // Blocked so the selection change caused by takeItem does not come back here and remove a
        // second entry.
        const QSignalBlocker blocker(List1);
        delete List1->takeItem(List1->row(selected.first()));
        // Nothing is selected afterwards, so the next selection removes again.
        List1->clearSelection();
        List1->setCurrentItem(nullptr);
    }
    applyRule(PlayOrderRule::AfterRemoving);
}

void frmFileLister::Command1_Click()
{
    // The folder is remembered even if the write below fails.
    settings::writeText(settings::PathToLastDirectoryFrmFileLister, Dir1->path());

    PlaylistContents playlist;
    playlist.header = Label1->text();
    playlist.entries.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        playlist.entries.append(List1->item(i)->text());
    QString why;
    // The header and every list entry are written in list order; on failure why holds the reason
    // shown to the user.
    if (!PlaylistFile::write(PlaylistFile::defaultPath(), playlist, &why)) {
        // The window stays open with its list, so the user can try again.
        rt::msgBox(QStringLiteral("The play list could not be saved.  ") + why, rt::MsgBoxInformation,
                   rt::SoftwareTitle, this);
        return;
    }

    // The order choice is stored only after the list itself was saved.
    settings::writeBoolean(settings::PlayInRandomOrder, optInRandomOrder->isChecked());
    closeForm(QDialog::Accepted);
}

void frmFileLister::Command2_Click()
{
    closeForm(QDialog::Rejected);
}

void frmFileLister::Command3_Click()
{
    frmFileSearch search(this);
    search.exec();
}

void frmFileLister::Command4_Click()
{
    // An empty file list shows a hint, but the rule still runs. When files are listed, the loop
    // stops at the first one refused because the list is full.
    if (File1->listCount() == 0) {
        rt::msgBox(EmptyFileListText, rt::MsgBoxInformation, EmptyFileListTitle, this);
    } else {
        for (int k = 0; k < File1->listCount(); ++k) {
            if (!appendFromHere(entryFor(File1->list(k))))
                break;
        }
    }
    applyRule(PlayOrderRule::AfterAddingAll);
}

// Empties the list, resets both options to their defaults, and deletes the saved file straight
// away, without waiting for Save. A missing file is no error.
void frmFileLister::Command5_Click()
{
    List1->clear();
    setOptions(PlayOrderOptions{});
    settings::writeBoolean(settings::PlayInRandomOrder, false);
    const QString path = PlaylistFile::defaultPath();
    if (FileExists(path)) {
        QFile file(path);
        if (!file.remove())
            rt::msgBox(QStringLiteral("The play list file could not be deleted.  ") + file.errorString(),
                       rt::MsgBoxInformation, rt::SoftwareTitle, this);
    }
}

void frmFileLister::mnuExit_Click()
{
    closeForm(QDialog::Rejected);
}

void frmFileLister::mnuHelp_Click()
{
    rt::msgBox(helpText(), rt::MsgBoxInformation, HelpTitle, this);
}

// Joins without doubling the slash: "/media/v" and "a.mpg" give "/media/v/a.mpg", and "/" gives
// "/a.mpg".
QString frmFileLister::entryFor(const QString &fileName) const
{
    const QString folder = File1->path();
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

bool frmFileLister::appendFromHere(const QString &path)
{
    try {
        addEntry(path);
        return true;
    } catch (const rt::RuntimeError &error) {
        // Only the full-list error is handled here; any other runtime error goes on to the caller.
        if (error.number() != rt::ErrOutOfMemory)
            throw;
        rt::msgBox(fullListText(), rt::MsgBoxInformation, rt::SoftwareTitle, this);
        return false;
    }
}

void frmFileLister::applyRule(PlayOrderRule rule)
{
    // The new state of both options comes from the rule, the list's current count and their
    // present state.
    setOptions(applyPlayOrderRule(rule, List1->count(), options()));
}

PlayOrderOptions frmFileLister::options() const
{
    return {optInOrderOfSelection->isChecked(), optInOrderOfSelection->isEnabled(), optInRandomOrder->isChecked(),
            optInRandomOrder->isEnabled()};
}

void frmFileLister::setOptions(const PlayOrderOptions &options)
{
    // Enabling comes first so a disabled option can still be set below.
    optInOrderOfSelection->setEnabled(options.orderEnabled);
    optInRandomOrder->setEnabled(options.randomEnabled);
    // Select first, so that the other is deselected by the selection itself.
    if (options.orderSelected)
        forms::setOption(optInOrderOfSelection, true);
    if (options.randomSelected)
        forms::setOption(optInRandomOrder, true);
    if (!options.orderSelected)
        forms::setOption(optInOrderOfSelection, false);
    if (!options.randomSelected)
        forms::setOption(optInRandomOrder, false);
}

// For the registered instance, unload() ends the dialog and deletes it. Any other instance is only
// closed with the result.
void frmFileLister::closeForm(int result)
{
    setResult(result);
    if (g_instance == this)
        unload();
    else
        done(result);
}
