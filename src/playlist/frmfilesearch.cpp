/*
 * Builds the whole-drive search window and links it to the playlist editor. A SearchPanel does the
 * walk and keeps the list of finds. This window adds those finds to the editor's list, either one
 * by double-click or all at once, and closes through the panel. Every way of closing, whether the
 * buttons, the Exit menu or the title bar, goes through closeForm. That makes the dialog finish
 * only after any running walk has ended. Adding to the editor loads it hidden if it is not loaded,
 * because frmFileLister::get() does that.
 */
#include "playlist/frmfilesearch.h"

#include "platform/core/runtimeerror.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/frmfilelister.h"
#include "playlist/searchpanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace {

// Shown when 'Add All Files' is clicked while the panel has no finds.
const QString EmptyListText = QStringLiteral(
    "Use this button to add all of the files in the 'Videos Found' list box to the file list box in the window behind "
    "this search window.");
const QString EmptyListTitle = QStringLiteral("'Videos Found' File List Must Be Populated With Filenames");

// Frames use the larger font. The controls inside them use ControlFont.
const forms::Font FrameFont{.name = "MS Sans Serif", .size = 9.75, .bold = true};
const forms::Font ControlFont{.name = "MS Sans Serif", .size = 8.25, .bold = true};

} // namespace

// Built once on the first call and returned by reference afterwards. cmdSearch and cmdExit share
// one rectangle, and cmdExit starts hidden, so the two buttons sit in the same place. filList is
// hidden and disabled. Frame3 and its list come after the buttons in tab order.
const forms::Design &frmFileSearch::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmFileSearch",
        .caption = "Search Entire System For Fideo Files",
        .width = 9480,
        .height = 4200,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = ControlFont,
        .menus = {
            {.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuExit", .caption = "E&xit"}}},
            // A top-level item that acts when clicked.
            {.name = "mnuHelp", .caption = "&Help"},
        },
        .controls = {
            {.name = "Frame1", .kind = Kind::Frame, .caption = "Video File Extensions to search for:",
             .rect = {120, 360, 4155, 735}, .tabIndex = 0, .font = FrameFont},
            {.name = "txtSearchSpec", .kind = Kind::TextBox, .container = "Frame1", .caption = SearchPanel::DesignPatterns,
             .rect = {120, 300, 3915, 285}, .tabIndex = 1, .font = ControlFont},
            {.name = "Frame2", .kind = Kind::Frame, .caption = "Drive to search:", .rect = {120, 1320, 4155, 855},
             .tabIndex = 2, .font = FrameFont},
            {.name = "drvList", .kind = Kind::DriveListBox, .container = "Frame2", .rect = {120, 300, 3915, 315},
             .tabIndex = 3, .font = ControlFont},
            {.name = "Frame4", .kind = Kind::Frame, .caption = "Searching In Folder:", .rect = {4440, 60, 3015, 2115},
             .tabIndex = 4, .font = FrameFont},
            {.name = "dirList", .kind = Kind::DirListBox, .container = "Frame4", .rect = {120, 240, 2775, 1665},
             .tabIndex = 5, .font = ControlFont},
            // The blanks after the caption leave room for the count.
            {.name = "Frame3", .kind = Kind::Frame, .caption = "Videos Found:                ",
             .rect = {120, 2280, 9195, 1695}, .tabIndex = 12, .font = FrameFont},
            {.name = "lstFoundFiles", .kind = Kind::ListBox, .container = "Frame3", .rect = {120, 300, 8955, 1230},
             .tabIndex = 13, .font = ControlFont},
            {.name = "lblCount", .kind = Kind::Label, .container = "Frame3", .caption = "0", .rect = {1740, 0, 1095, 255},
             .font = ControlFont},
            {.name = "filList", .kind = Kind::FileListBox, .rect = {3060, 1560, 1815, 2040}, .visible = false,
             .enabled = false},
            {.name = "cmdSearch", .kind = Kind::CommandButton, .caption = "&Start Search", .rect = {7620, 180, 1680, 360},
             .tabIndex = 6},
            {.name = "cmdExit", .kind = Kind::CommandButton, .caption = "Sto&p Search", .rect = {7620, 180, 1680, 360},
             .tabIndex = 7, .visible = false},
            {.name = "cmdReset", .kind = Kind::CommandButton, .caption = "&Reset / Clear", .rect = {7620, 600, 1680, 360},
             .tabIndex = 8},
            {.name = "Command3", .kind = Kind::CommandButton, .caption = "&Add All Files", .rect = {7620, 1020, 1695, 375},
             .tabIndex = 9},
            {.name = "Command1", .kind = Kind::CommandButton, .caption = "&Finished", .rect = {7620, 1440, 1680, 360},
             .tabIndex = 10},
            {.name = "Command2", .kind = Kind::CommandButton, .caption = "&Cancel", .rect = {7620, 1860, 1695, 375},
             .tabIndex = 11},
        },
        .defaultButton = "cmdSearch",
    };
    return form;
}

QString frmFileSearch::helpText()
{
    return SearchPanel::HelpIntro + QStringLiteral(
        "Double-click the filenames that appear to add them to the "
        "Playlist Configurator window, which is behind this one.  Click the 'Finished' button to return to the Play "
        "List Configurator.");
}

// The panel is created after forms::track and before the handlers are bound. The panel is parented
// to this window.
frmFileSearch::frmFileSearch(QWidget *owner) : forms::Dialog(design(), owner)
{
    forms::track(this);
    m_panel = new SearchPanel(this);

    using forms::control;
    // A double-click on a find adds that one entry to the editor.
    forms::on(control<QListWidget>(this, "lstFoundFiles"), &QListWidget::itemDoubleClicked, this,
              [this] { lstFoundFiles_DblClick(); });
    forms::on(control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(control<QPushButton>(this, "Command2"), &QPushButton::clicked, this, [this] { Command2_Click(); });
    forms::on(control<QPushButton>(this, "Command3"), &QPushButton::clicked, this, [this] { Command3_Click(); });
    forms::on(control<QAction>(this, "mnuExit"), &QAction::triggered, this, [this] { mnuExit_Click(); });
    forms::on(control<QAction>(this, "mnuHelp"), &QAction::triggered, this, [this] { mnuHelp_Click(); });

    // Centred across, and a fifth of the free height from the top.
    layout()->activate();
    // Taken after layout()->activate() so that the frame has its final size.
    const QRect frame = frameGeometry();
    // An example, in twips: a screen 11520 high with a frame 4500 high leaves 7020 free. The top
    // edge goes at 7020 / 5 = 1404, then is converted back to pixels. The x comes from centring
    // the frame width. The 0 passed as the height is not used.
    const double freeHeight = rt::screenHeightTwips() - rt::pixelsToTwipsY(frame.height());
    move(rt::centredTopLeft(rt::pixelsToTwipsX(frame.width()), 0).x(), rt::twipsToPixelsY(freeHeight / 5));
}

void frmFileSearch::closeEvent(QCloseEvent *event)
{
    // With no walk running, the window closes at once.
    if (!m_panel->walking()) {
        event->accept();
        return;
    }
    // While a walk runs, the close is refused for now. It goes through closeForm, which finishes
    // the dialog once the walk has ended.
    event->ignore();
    forms::handle(this, [this] { closeForm(QDialog::Rejected); });
}

void frmFileSearch::lstFoundFiles_DblClick()
{
    // An empty entry means nothing is selected, and nothing is added.
    const QString entry = m_panel->selectedEntry();
    if (!entry.isEmpty())
        addToPlaylist(entry);
}

void frmFileSearch::Command1_Click()
{
    // Entries already added stay in the editor whichever result is returned. Cancel does not
    // remove them.
    closeForm(QDialog::Accepted);
}

void frmFileSearch::Command2_Click()
{
    closeForm(QDialog::Rejected);
}

void frmFileSearch::Command3_Click()
{
    const QStringList entries = m_panel->foundEntries();
    // With no finds, the user is told and nothing is added. The option rule below still runs.
    if (entries.isEmpty()) {
        rt::msgBox(EmptyListText, rt::MsgBoxInformation, EmptyListTitle, this);
    } else {
        for (const QString &entry : entries) {
            // Stops at the first entry that does not fit. The user then gets one message, not one
            // per remaining find.
            if (!addToPlaylist(entry))
                break;
        }
    }
    // Runs after every click, including one that added nothing or stopped early.
    frmFileLister::get()->applyOptionRuleAfterAddingAll();
}

// Same as Cancel.
void frmFileSearch::mnuExit_Click()
{
    closeForm(QDialog::Rejected);
}

void frmFileSearch::mnuHelp_Click()
{
    rt::msgBox(helpText(), rt::MsgBoxInformation, rt::SoftwareTitle, this);
}

bool frmFileSearch::addToPlaylist(const QString &path)
{
    try {
        // addEntry raises run-time error 7 (out of memory) when the list already holds the most
        // entries it can.
        frmFileLister::get()->addEntry(path);
        return true;
    } catch (const rt::RuntimeError &error) {
        // Only the full-list error is handled here. Any other run-time error passes on to the
        // caller.
        if (error.number() != rt::ErrOutOfMemory)
            throw;
        rt::msgBox(frmFileLister::fullListText(), rt::MsgBoxInformation, rt::SoftwareTitle, this);
        return false;
    }
}

void frmFileSearch::closeForm(int result)
{
    // done(result) is deferred until the panel's walk has ended. The callback captures result by
    // value.
    m_panel->closeWhenWalkEnds([this, result] { done(result); });
}
