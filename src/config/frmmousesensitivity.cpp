/*
 * Builds the mouse sensitivity dialog from a static design, binds its scroll bar, text box,
 * buttons and menu items by name, and wires each one to a handler. Form_Load reads the stored
 * setting as text, shows it in the locked text box, and moves the scroll bar to it, pulling it
 * onto the 4 to 500 scale when needed. Each settled move of the scroll bar rewrites the text box.
 * Close writes that text back to the settings before accepting, so the text box, not the bar, is
 * what gets stored; the exit-without-saving item rejects and stores nothing.
 */
#include "config/frmmousesensitivity.h"

#include "config/artwork.h"
#include "platform/core/runtimeerror.h"
#include "platform/formkit.h"
#include "platform/units.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// The same text is given to the design and set again at load.
const QString Caption = QStringLiteral("Quorlix Software") + QStringLiteral(" Video Screensaver Mouse Sensitivity Adjustment");

// The scale, as designed.
constexpr int MostSensitive = 4;
// The scroll bar's ends, with the low end as the most sensitive; Form_Load clamps stored values
// into this range.
constexpr int LeastSensitive = 500;
// An arrow click moves the bar by 1 and a click in the trough moves it by 10.
constexpr int SmallStep = 1;
constexpr int LargeStep = 10;

} // namespace

// Built on the first call and shared by every instance. The Cancel button exists but is hidden and
// disabled, so besides Close the dialog ends only through the menu items or the close box.
const forms::Design &frmMouseSensitivity::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmMouseSensitivity",
        .caption = Caption,
        .width = 3990,
        .height = 1575,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = QStringLiteral("MS Sans Serif"), .size = 8},
        .menus = {{.name = "mnuFile",
                   .caption = "&File",
                   .children = {{.name = "mnuExitWithoutSaving", .caption = "Exit &Without Saving Changes"},
                                {.name = "mnuFileSeparator", .caption = "-"},
                                {.name = "mnuExitAndSave", .caption = "Exit And &Save Changes"}}}},
        .controls = {
            {.name = "Frame1", .kind = Kind::Frame, .caption = "Mouse Sensitivity", .rect = {120, 60, 3735, 975}, .tabIndex = 0},
            {.name = "hscMouseSensitivity",
             .kind = Kind::HScrollBar,
             .container = "Frame1",
             .rect = {540, 540, 3075, 315},
             .tabIndex = 1},
            {.name = "txtMouseSensitivity",
             .kind = Kind::TextBox,
             .container = "Frame1",
             .rect = {120, 480, 375, 345},
             .tabIndex = 2,
             .enabled = false},
            {.name = "Label2", .kind = Kind::Label, .container = "Frame1", .caption = "< More Sensitive", .rect = {660, 240, 1395, 195}},
            {.name = "Label3",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "Less Sensitive >",
             .rect = {2100, 240, 1515, 195},
             .alignment = forms::Align::Right},
            {.name = "Command2", .kind = Kind::CommandButton, .caption = "&Close", .rect = {2940, 1140, 915, 315}, .tabIndex = 3},
            {.name = "Command1",
             .kind = Kind::CommandButton,
             .caption = "&Cancel",
             .rect = {1980, 1140, 915, 315},
             .tabIndex = 4,
             .visible = false,
             .enabled = false},
        },
    };
    return form;
}

frmMouseSensitivity::frmMouseSensitivity(QWidget *parent) : forms::Dialog(design(), parent)
{
    // Binding comes first because Form_Load, handed to forms::handle on the next line, reads and
    // sets the bound controls.
    bindControls();
    forms::handle(this, [this] { Form_Load(); });
}

void frmMouseSensitivity::bindControls()
{
    using forms::control;
    hscMouseSensitivity = control<QScrollBar>(this, "hscMouseSensitivity");
    txtMouseSensitivity = control<QLineEdit>(this, "txtMouseSensitivity");
    Command1 = control<QPushButton>(this, "Command1");
    Command2 = control<QPushButton>(this, "Command2");
    mnuExitWithoutSaving = control<QAction>(this, "mnuExitWithoutSaving");
    mnuExitAndSave = control<QAction>(this, "mnuExitAndSave");

    setWindowIcon(art::windowIcon());
    // The range is set before the value, so the starting value of 4 lies inside it until Form_Load
    // moves the bar to the stored value.
    hscMouseSensitivity->setRange(MostSensitive, LeastSensitive);
    hscMouseSensitivity->setSingleStep(SmallStep);
    hscMouseSensitivity->setPageStep(LargeStep);
    hscMouseSensitivity->setValue(MostSensitive);
    // Change comes when the thumb is let go, not while it is dragged.
    hscMouseSensitivity->setTracking(false);

    // With tracking off, valueChanged fires on release, on arrow and page steps, and on setValue
    // calls from code, but only when the value actually differs.
    forms::on(hscMouseSensitivity, &QScrollBar::valueChanged, this, [this] { hscMouseSensitivity_Change(); });
    forms::on(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    forms::on(mnuExitWithoutSaving, &QAction::triggered, this, [this] { mnuExitWithoutSaving_Click(); });
    forms::on(mnuExitAndSave, &QAction::triggered, this, [this] { mnuExitAndSave_Click(); });
}

void frmMouseSensitivity::Form_Load()
{
    layout()->activate();
    rt::centreOnScreen(this);
    setWindowTitle(Caption);
    // The raw text is shown before it is parsed, so a readable value that is in range keeps its
    // spelling unless a move of the bar rewrites it.
    const QString stored = settings::readText(settings::MouseSensitivity, settings::Reader::MouseDialog);
    txtMouseSensitivity->setText(stored);
    // A stored value that is no number, or lies off the scale, shows as
    // the scale's nearest value, so that Close stores one the screens read.
    int value = MostSensitive;
    // When the conversion fails before assigning, value keeps 4 and readable is false.
    const bool readable = rt::ignoreErrors([&] { value = settings::toInt16(settings::MouseSensitivity, stored); });
    if (!readable || value < MostSensitive || value > LeastSensitive) {
        // Examples: a stored 900 becomes 500, a stored 2 becomes 4, and unreadable text becomes 4;
        // the text box is then rewritten so that Close stores the corrected number.
        value = std::clamp(value, MostSensitive, LeastSensitive);
        txtMouseSensitivity->setText(QString::number(value));
    }
    // When value differs from the bar's current value, this fires hscMouseSensitivity_Change,
    // which writes the plain digits again; a value of 4 on the fresh bar fires nothing.
    hscMouseSensitivity->setValue(value);
}

void frmMouseSensitivity::hscMouseSensitivity_Change()
{
    // Close reads only the text box, so every change of the bar has to land here.
    txtMouseSensitivity->setText(QString::number(hscMouseSensitivity->value()));
}

void frmMouseSensitivity::Command2_Click()
{
    // Close stores the text box's contents; after Form_Load these always match the bar, because
    // every change of the bar rewrites the text.
    settings::writeText(settings::MouseSensitivity, txtMouseSensitivity->text());
    accept();
}

void frmMouseSensitivity::Command1_Click()
{
    // Nothing is written, and the caller's exec() returns Rejected.
    reject();
}

void frmMouseSensitivity::mnuExitWithoutSaving_Click()
{
    // The menu items reuse the button handlers, so both paths behave the same way.
    Command1_Click();
}

void frmMouseSensitivity::mnuExitAndSave_Click()
{
    Command2_Click();
}
