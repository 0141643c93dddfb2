/*
 * Describes the screensaver's configuration dialog as one static table: the window's size, border
 * and caption, a File menu with two exit entries and three top-level entries, and the controls
 * grouped into frames. Each control carries its container, caption, placement and tab order.
 * Right-click help texts and tool tips are named strings in an anonymous namespace, attached
 * through each control's help and toolTip fields. The load code takes this table's caption for the
 * window title, then fills these same controls from stored settings and sets the hidden, disabled
 * and caption states that follow from them.
 */
#include "config/frmconfigure.h"

#include "platform/formkit.h"

namespace {

// Help for the full-screen option. When this option is loaded checked, the load disables chkGradOn
// and hides chkFloatingMovie, chkTrails, hscMovingFrameSpeed and Label2, so none of the floating
// or speed controls this text's siblings describe are offered with it.
const QString OptAbsoluteFullScreenVideoHelp = QStringLiteral(
    "Clicking this option will cause the video to play in Full Screen Mode that either covers or nearly covers the "
    "whole screen.");
// Help for the half-screen option. The floating check box and speed bar it mentions are
// chkFloatingMovie and hscMovingFrameSpeed in Frame3; the load hides them only for the two
// full-screen options, so they stay available with this one.
const QString OptOneHalfHelp = QStringLiteral(
    "Choosing this option will cause the movie to be played in a window that is one-half of the screen area.  This "
    "screen can be made to float around while bumping off of the edges.  Using other controls on this window, the "
    "floating speed can be controlled and the movie can even be made to play from one location and when finished, "
    "start over in another location at random.");
// Help for the quarter-screen option; apart from the size named, its wording matches the
// half-screen text, and the same Frame3 controls apply.
const QString OptOneFourthHelp = QStringLiteral(
    "Choosing this option will cause the movie to be played in a window that is one-fourth of the screen area.  This "
    "window can be made to float around on the screen while bumping off of the edges.  Using other controls on this "
    "window, the floating speed can be controlled and the movie can even be made to play from one location and when "
    "finished, start over in another location at random.");
// Help for the option captioned Default Screen, whose text speaks of a size a little under
// one-fourth. The load sets this option from SmallMovingFramesMode.
const QString OptSmallMovingFramesHelp = QStringLiteral(
    "Choosing this option will cause the movie to be played in a window that is a little smaller than the one-fourth "
    "screen size.  The Original Converted Size is the size of window that the movie was converted to when being "
    "changed from another type of media to computer file. This window can be made to float around on the screen while "
    "bumping off of the edges.  Using other controls on this window, the floating speed can be controlled and the "
    "movie can even be made to play from one location and when finished, start over in another location at random.");
// Help for the sixteenth-screen option, the last of the five visible size choices in Frame2. The
// sixth option in that frame, optFullScreen, is hidden and has no help text.
const QString OptOneSixteenthHelp = QStringLiteral(
    "Choosing this option will cause the movie to be played in a window that is one-sixteenth of the screen area.  "
    "This window can be made to float around on the screen while bumping off of the edges.  Using other controls on "
    "this window, the floating speed can be controlled and the movie can even be made to play from one location and "
    "when finished, start over in another location at random.");
// Help for chkFloatingMovie, which the design gives no caption. When the load finds it unchecked,
// it disables Label2 and passes chkTrails to enableAndShow with false.
const QString ChkFloatingMovieHelp = QStringLiteral(
    "Clicking in this check box will either show or remove a check mark.  It checked, the movie will float around the "
    "screen and bump off of the edges.  If unchecked, the movie will start to play from the top left corner and upon "
    "ending will start over at a random location on the screen. If checked, the floating speed of the movie can be "
    "controlled using the scroll bar control to the right of the check box.");
// Help for Label2, which also carries Label2Tip; the speed bar hscMovingFrameSpeed beside it has
// neither a help text nor a tip, so the label is where help for the speed is reached.
const QString Label2Help = QStringLiteral(
    "Some computers process code very quickly and can cause the floating movie to float across the screen too fast to "
    "enjoy.  Use the scroll bar control to slow the floating speed down if necessary.");
// Help for the single-video button only; cmdChooseMultiples and the two play-mode options in
// Frame4 carry no help text.
const QString CmdChooseVideoHelp = QStringLiteral(
    "The movie that the screensaver plays can be chosen using this button.");
// Help for chkGradOn, whose caption is empty in the design. The load writes an ON or OFF sentence
// into it from its checked state, and when it is off hides chkTrails and passes false to
// showGradientControls.
const QString ChkGradOnHelp = QStringLiteral("This check box turns the gradient background either on or off.");
// Help for chkTrails. The load hides it when chkGradOn is unchecked or either full-screen option
// is checked, and turns it off through enableAndShow when chkFloatingMovie is unchecked, so it is
// shown only with both boxes checked in a windowed size.
const QString ChkTrailsHelp = QStringLiteral(
    "If this check box is checked, the movie will leave trails in the gradient background as it floats across the "
    "screen.  The backcolor that is chosen will show through the gradient in the trail left by the floating movie.");
// Help for Label13, which with txtFireGradient and Label1 reads as one phrase. The text box is
// disabled and filled by the load from FireGradInterval, the same stored value that sets HScroll1,
// the bar below.
const QString Label13Help = QStringLiteral(
    "The gradient background can be made to change from every 1 second up to 30 seconds using the scroll bar control "
    "below.");
// One text shared by the three level labels Label6, Label8 and Label9, which also share
// ColourLevelTip. From the text: levels of 255, 0 and 0 give a red-only gradient. The level text
// boxes beside them are disabled and start at 255 in the design, but the load replaces that text
// with the stored RedLevel, GreenLevel and BlueLevel, the same values that set hscRed, hscGreen
// and hscBlue.
const QString ColourLevelHelp = QStringLiteral(
    "The scroll bars to the right control the level of color used in the screensaver's gradient background.  A low "
    "setting for all three colors will produce a very small gradient near the top of the screen, that may not be "
    "visible, depending on how low the setting is.  A setting of 255 for Red and 0 for Green and 0 for Blue will "
    "produce a Red Only gradient background that will have different levels visible on the screen as it changes.  In "
    "the same way, a setting of 0 Red, 255 Green, and 0 Blue will produce an all green gradient of varying levels as "
    "it changes and so on.");
// Help for Command1, which the design also names as the default button.
const QString Command1Help = QStringLiteral("Clicking the OK button saves all changes and closes this window.");
// Help for Command3, which the design also names as the cancel button; the File menu's exit
// entries carry no help text.
const QString Command3Help = QStringLiteral(
    "The Cancel button closes this screen and does not save changes to this screen.");

// Tool tip on Label2 alone; it points the user to the right mouse button to reach the help texts
// above.
const QString Label2Tip = QStringLiteral(
    "Click me with the Right Mouse Button or any other control on this form for help");
// One tip repeated on the three colour level labels.
const QString ColourLevelTip = QStringLiteral("Click me with the Right mouse button");
// Tip on Label13 only.
const QString Label13Tip = QStringLiteral("Click me with the right mouse button for help");

} // namespace

// The table is a function-local static, so it is built on the first call, with initialisation that
// is thread-safe under C++11, and every later call returns a reference to that same object, which
// lives until program exit.
const forms::Design &frmConfigure::design()
{
    using forms::Kind;
    // Tab indices run 0 to 42 in declaration order, each used once, so a control inserted in the
    // middle needs the later indices moved to keep that order. A control names its parent through
    // container, and every container named is a frame declared earlier in the list. Hidden
    // controls are optFullScreen, chkScrollTheTitleBar and four Frame6 buttons sharing one rect;
    // cmdRestoreDefaults is hidden but left enabled.
    static const forms::Design form{
        .name = "frmConfigure",
        .caption = QStringLiteral("Quorlix Software") + QStringLiteral(" Video Screensaver Configuration"),
        .width = 7845,
        .height = 4875,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = "MS Sans Serif", .size = 8},
        .menus = {
            {.name = "mnuFile",
             .caption = "&File",
             .children = {{.name = "mnuExitWithoutSaving", .caption = "Exit &Without Saving Changes"},
                          {.name = "mnuFileSeparator", .caption = "-"},
                          {.name = "mnuExitAndSave", .caption = "Exit And &Save Changes"}}},
            // Top-level entries that act when clicked.
            {.name = "mnuSound", .caption = "&Sound"},
            {.name = "mnuMouse", .caption = "&Mouse"},
            {.name = "mnuColor", .caption = "&Color"},
        },
        .controls = {
            {.name = "Frame1", .kind = Kind::Frame, .caption = "Movie Properties", .rect = {120, 60, 7575, 2715}, .tabIndex = 0},

            {.name = "Frame2", .kind = Kind::Frame, .container = "Frame1", .caption = "Video Size", .rect = {120, 240, 4275, 1515}, .tabIndex = 1},
            {.name = "optAbsoluteFullScreenVideo", .kind = Kind::OptionButton, .container = "Frame2", .caption = "FULL SCREEN",
             .rect = {60, 240, 3375, 240}, .tabIndex = 2, .help = OptAbsoluteFullScreenVideoHelp},
            {.name = "optOneHalf", .kind = Kind::OptionButton, .container = "Frame2", .caption = "One Half Screen",
             .rect = {60, 480, 3495, 255}, .tabIndex = 3, .help = OptOneHalfHelp},
            {.name = "optOneFourth", .kind = Kind::OptionButton, .container = "Frame2", .caption = "One Fourth Screen",
             .rect = {60, 720, 3375, 255}, .tabIndex = 4, .help = OptOneFourthHelp},
            {.name = "optSmallMovingFrames", .kind = Kind::OptionButton, .container = "Frame2", .caption = "Default Screen",
             .rect = {60, 960, 3315, 255}, .tabIndex = 5, .help = OptSmallMovingFramesHelp},
            {.name = "optOneSixteenth", .kind = Kind::OptionButton, .container = "Frame2", .caption = "One Sixteenth Screen",
             .rect = {60, 1200, 3015, 255}, .tabIndex = 6, .help = OptOneSixteenthHelp},
            // Selectable only through its stored key.
            {.name = "optFullScreen", .kind = Kind::OptionButton, .container = "Frame2",
             .caption = "Display movie In Large Stationary Screen", .rect = {1680, 480, 1995, 255}, .tabIndex = 7,
             .visible = false},

            {.name = "Frame3", .kind = Kind::Frame, .container = "Frame1", .rect = {120, 1740, 4275, 855}, .tabIndex = 8},
            {.name = "chkFloatingMovie", .kind = Kind::CheckBox, .container = "Frame3", .rect = {120, 240, 4035, 255},
             .tabIndex = 9, .help = ChkFloatingMovieHelp},
            {.name = "Label2", .kind = Kind::Label, .container = "Frame3", .caption = "< Faster  -  Slower >",
             .rect = {60, 540, 1455, 195}, .tabIndex = 10, .toolTip = Label2Tip, .help = Label2Help},
            {.name = "hscMovingFrameSpeed", .kind = Kind::HScrollBar, .container = "Frame3", .rect = {1560, 540, 2595, 255},
             .tabIndex = 11},

            {.name = "Frame4", .kind = Kind::Frame, .container = "Frame1", .caption = "Choose Video and Mode",
             .rect = {4500, 180, 2955, 1455}, .tabIndex = 12},
            {.name = "cmdChooseVideo", .kind = Kind::CommandButton, .container = "Frame4",
             .caption = "Choose Repeating Single Video", .rect = {120, 240, 2715, 315}, .tabIndex = 13,
             .help = CmdChooseVideoHelp},
            {.name = "cmdChooseMultiples", .kind = Kind::CommandButton, .container = "Frame4",
             .caption = "Create/Modify Playlist", .rect = {120, 600, 2715, 315}, .tabIndex = 14},
            {.name = "optSingleFile", .kind = Kind::OptionButton, .container = "Frame4",
             .caption = "Play single video file repeatedly", .rect = {120, 960, 2535, 195}, .tabIndex = 15},
            {.name = "optMultipleFiles", .kind = Kind::OptionButton, .container = "Frame4",
             .caption = "Play multiple video files", .rect = {120, 1200, 2475, 195}, .tabIndex = 16},

            {.name = "Frame5", .kind = Kind::Frame, .container = "Frame1", .caption = "Display Properties Computer Screen",
             .rect = {4500, 1740, 2955, 855}, .tabIndex = 17},
            {.name = "optDisplayPropertiesMovieON", .kind = Kind::OptionButton, .container = "Frame5",
             .caption = "Display Properties Movie ON", .rect = {120, 300, 2475, 195}, .tabIndex = 18},
            {.name = "optMovieOFF", .kind = Kind::OptionButton, .container = "Frame5",
             .caption = "Display Properties Movie OFF", .rect = {120, 540, 2655, 195}, .tabIndex = 19},
            // Carries the launcher's title-bar scroll from load to saving.
            {.name = "chkScrollTheTitleBar", .kind = Kind::CheckBox, .container = "Frame5", .rect = {120, 780, 2535, 195},
             .tabIndex = 20, .visible = false},

            {.name = "Frame6", .kind = Kind::Frame, .caption = "Gradient Background Properties",
             .rect = {120, 2880, 7575, 1815}, .tabIndex = 21},
            // The box stands right of the text.
            {.name = "chkGradOn", .kind = Kind::CheckBox, .container = "Frame6", .rect = {120, 270, 2775, 255},
             .tabIndex = 22, .alignment = forms::Align::Right, .help = ChkGradOnHelp},
            {.name = "chkTrails", .kind = Kind::CheckBox, .container = "Frame6", .rect = {120, 540, 2775, 255},
             .tabIndex = 23, .alignment = forms::Align::Right, .help = ChkTrailsHelp},
            {.name = "Label13", .kind = Kind::Label, .container = "Frame6", .caption = "Change Gradient every",
             .rect = {120, 885, 1635, 195}, .tabIndex = 24, .toolTip = Label13Tip, .help = Label13Help},
            {.name = "txtFireGradient", .kind = Kind::TextBox, .container = "Frame6", .rect = {1860, 825, 315, 285},
             .tabIndex = 25, .enabled = false, .alignment = forms::Align::Right},
            {.name = "Label1", .kind = Kind::Label, .container = "Frame6", .caption = "second(s)",
             .rect = {2220, 885, 795, 255}, .tabIndex = 26},
            {.name = "HScroll1", .kind = Kind::HScrollBar, .container = "Frame6", .rect = {120, 1230, 2775, 240},
             .tabIndex = 27},
            {.name = "Label6", .kind = Kind::Label, .container = "Frame6", .caption = "Red Level",
             .rect = {4020, 315, 795, 255}, .tabIndex = 28, .toolTip = ColourLevelTip, .help = ColourLevelHelp},
            {.name = "txtRed", .kind = Kind::TextBox, .container = "Frame6", .caption = "255", .rect = {3600, 270, 375, 285},
             .tabIndex = 29, .enabled = false},
            {.name = "hscRed", .kind = Kind::HScrollBar, .container = "Frame6", .rect = {4950, 300, 2445, 225}, .tabIndex = 30},
            {.name = "Label8", .kind = Kind::Label, .container = "Frame6", .caption = "Green Level",
             .rect = {4020, 630, 915, 255}, .tabIndex = 31, .toolTip = ColourLevelTip, .help = ColourLevelHelp},
            {.name = "txtGreen", .kind = Kind::TextBox, .container = "Frame6", .caption = "255", .rect = {3600, 585, 375, 285},
             .tabIndex = 32, .enabled = false},
            {.name = "hscGreen", .kind = Kind::HScrollBar, .container = "Frame6", .rect = {4950, 630, 2445, 225}, .tabIndex = 33},
            {.name = "Label9", .kind = Kind::Label, .container = "Frame6", .caption = "Blue Level",
             .rect = {4020, 960, 855, 255}, .tabIndex = 34, .toolTip = ColourLevelTip, .help = ColourLevelHelp},
            {.name = "txtBlue", .kind = Kind::TextBox, .container = "Frame6", .caption = "255", .rect = {3600, 915, 375, 285},
             .tabIndex = 35, .enabled = false},
            {.name = "hscBlue", .kind = Kind::HScrollBar, .container = "Frame6", .rect = {4950, 945, 2445, 225}, .tabIndex = 36},
            {.name = "Command3", .kind = Kind::CommandButton, .container = "Frame6", .caption = "&Cancel",
             .rect = {4980, 1260, 735, 435}, .tabIndex = 37, .help = Command3Help},
            {.name = "Command1", .kind = Kind::CommandButton, .container = "Frame6", .caption = "&OK - Save Settings",
             .rect = {5760, 1260, 1635, 435}, .tabIndex = 38, .help = Command1Help},
            // Never shown; their places are not seen.
            {.name = "Command4", .kind = Kind::CommandButton, .container = "Frame6", .caption = "Adjust &Mouse Sensitivity",
             .rect = {3120, 1260, 1815, 435}, .tabIndex = 39, .visible = false, .enabled = false},
            {.name = "Command2", .kind = Kind::CommandButton, .container = "Frame6", .caption = "&Adjust Sound Control",
             .rect = {3120, 1260, 1815, 435}, .tabIndex = 40, .visible = false, .enabled = false},
            {.name = "cmdChooseColor", .kind = Kind::CommandButton, .container = "Frame6", .caption = "Choose  &Backcolor",
             .rect = {3120, 1260, 1815, 435}, .tabIndex = 41, .visible = false, .enabled = false},
            {.name = "cmdRestoreDefaults", .kind = Kind::CommandButton, .container = "Frame6", .caption = "&Restore Defaults",
             .rect = {3120, 1260, 1815, 435}, .tabIndex = 42, .visible = false},
        },
        .defaultButton = "Command1",
        .cancelButton = "Command3",
    };
    // The returned reference stays valid after return because form has static storage duration.
    return form;
}
