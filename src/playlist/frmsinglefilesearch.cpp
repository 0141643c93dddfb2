/*
 * Builds the window that picks the one video the screen saver uses. A SearchPanel does the walk
 * and lists the finds. "Close and Save Filename" stops any walk and stores the selected find under
 * settings::VideoFile. Every way of closing goes through closeForm, which lets the dialog finish
 * only after the walk has ended. Unlike frmFileSearch, this window neither adds to the playlist
 * nor reacts to a double-click. A choice is made only by selecting a find and clicking the button.
 */
#include "playlist/frmsinglefilesearch.h"

#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "playlist/searchpanel.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QPushButton>

namespace {

// Shown when Close and Save is clicked with no find selected. The window still closes, with
// Accepted.
const QString NoSelectionText = QStringLiteral("No video file was selected.");
const QString NoSelectionTitle = QStringLiteral("No selection made.");

} // namespace

// Built once and returned by reference. All controls share the form's one font. cmdSearch and
// cmdExit occupy the same rectangle, with cmdExit hidden at first. filList is hidden and disabled.
const forms::Design &frmSingleFileSearch::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmSingleFileSearch",
        .caption = "Search Entire System for Video Files And Choose One",
        .width = 9765,
        .height = 3615,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = "MS Sans Serif", .size = 8.25, .bold = true},
        .menus = {
            {.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuExit", .caption = "E&xit"}}},
            // A top-level item that acts when clicked.
            {.name = "mnuHelp", .caption = "&Help"},
        },
        .controls = {
            {.name = "Frame1", .kind = Kind::Frame, .caption = "Video File Extensions to search for:",
             .rect = {120, 60, 4155, 735}, .tabIndex = 0},
            {.name = "txtSearchSpec", .kind = Kind::TextBox, .container = "Frame1", .caption = SearchPanel::DesignPatterns,
             .rect = {120, 300, 3915, 285}, .tabIndex = 1},
            {.name = "Frame2", .kind = Kind::Frame, .caption = "Drive to search:", .rect = {120, 900, 4155, 735},
             .tabIndex = 2},
            {.name = "drvList", .kind = Kind::DriveListBox, .container = "Frame2", .rect = {120, 300, 3915, 315},
             .tabIndex = 3},
            {.name = "Frame4", .kind = Kind::Frame, .caption = "Searching In Folder:", .rect = {4440, 60, 3015, 1575},
             .tabIndex = 4},
            {.name = "dirList", .kind = Kind::DirListBox, .container = "Frame4", .rect = {120, 240, 2775, 1215},
             .tabIndex = 5},
            // The blanks after the caption leave room for the count.
            {.name = "Frame3", .kind = Kind::Frame, .caption = "Video files found:          ",
             .rect = {120, 1740, 9495, 1695}, .tabIndex = 11},
            {.name = "lstFoundFiles", .kind = Kind::ListBox, .container = "Frame3", .rect = {120, 300, 9255, 1230},
             .tabIndex = 12},
            {.name = "lblCount", .kind = Kind::Label, .container = "Frame3", .caption = "0", .rect = {1740, 0, 1095, 255}},
            {.name = "filList", .kind = Kind::FileListBox, .rect = {3060, 1560, 1815, 2040}, .visible = false,
             .enabled = false},
            {.name = "cmdReset", .kind = Kind::CommandButton, .caption = "&Reset / Clear", .rect = {7620, 240, 2040, 360},
             .tabIndex = 6},
            {.name = "cmdSearch", .kind = Kind::CommandButton, .caption = "&Start Search", .rect = {7620, 660, 2040, 360},
             .tabIndex = 7},
            {.name = "cmdExit", .kind = Kind::CommandButton, .caption = "Sto&p Search", .rect = {7620, 660, 2040, 360},
             .tabIndex = 8, .visible = false},
            {.name = "Command1", .kind = Kind::CommandButton, .caption = "&Close and Save Filename",
             .rect = {7620, 1080, 2040, 360}, .tabIndex = 9},
            {.name = "cmdCancel", .kind = Kind::CommandButton, .caption = "C&ancel", .rect = {7620, 1500, 2055, 315},
             .tabIndex = 10},
        },
        .defaultButton = "cmdSearch",
    };
    return form;
}

QString frmSingleFileSearch::helpText()
{
    return SearchPanel::HelpIntro + QStringLiteral(
        "Click the filename in the list that you wish to use in the "
        "screensaver.  Next, Click the 'Close and Save Filename' button to use that file in the program.");
}

// The handlers bound here cover only the buttons and menus. The panel is created after
// forms::track and before binding.
frmSingleFileSearch::frmSingleFileSearch(QWidget *owner) : forms::Dialog(design(), owner)
{
    forms::track(this);
    m_panel = new SearchPanel(this);

    using forms::control;
    forms::on(control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(control<QPushButton>(this, "cmdCancel"), &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    forms::on(control<QAction>(this, "mnuExit"), &QAction::triggered, this, [this] { mnuExit_Click(); });
    forms::on(control<QAction>(this, "mnuHelp"), &QAction::triggered, this, [this] { mnuHelp_Click(); });

    // Activated first so that centring uses the window's final size.
    layout()->activate();
    rt::centreOnScreen(this);
}

void frmSingleFileSearch::closeEvent(QCloseEvent *event)
{
    // The window closes at once only when no walk is running.
    if (!m_panel->walking()) {
        event->accept();
        return;
    }
    // A close that arrives during a walk is refused. It is routed through closeForm so that the
    // dialog ends after the walk.
    event->ignore();
    forms::handle(this, [this] { closeForm(QDialog::Rejected); });
}

void frmSingleFileSearch::Command1_Click()
{
    // Stops the walk before the selection is read.
    m_panel->stopSearch();
    const QString chosen = m_panel->selectedEntry();
    // An empty selection leaves the stored VideoFile unchanged.
    if (chosen.isEmpty())
        rt::msgBox(NoSelectionText, rt::MsgBoxInformation, NoSelectionTitle, this);
    else
        settings::writeText(settings::VideoFile, chosen);
    // Returns Accepted whether or not a file was saved.
    closeForm(QDialog::Accepted);
}

void frmSingleFileSearch::cmdCancel_Click()
{
    // Nothing is written to settings on this path.
    closeForm(QDialog::Rejected);
}

// Same as Cancel.
void frmSingleFileSearch::mnuExit_Click()
{
    closeForm(QDialog::Rejected);
}

void frmSingleFileSearch::mnuHelp_Click()
{
    rt::msgBox(helpText(), rt::MsgBoxInformation, rt::SoftwareTitle, this);
}

void frmSingleFileSearch::closeForm(int result)
{
    // done(result) runs only after the panel's walk has ended. result is captured by value.
    m_panel->closeWhenWalkEnds([this, result] { done(result); });
}
