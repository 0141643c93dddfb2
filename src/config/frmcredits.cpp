/*
 * Runs the about window as one lazily created instance held in a guarded pointer: showForm creates
 * it on demand and brings it forward, unload clears the pointer, hides the window and hands it to
 * deferred deletion, and the destructor clears the pointer only if it still names this window. The
 * window is built from a static design table, its controls bound by name, and its labels filled
 * with the version and the maker's details on load. Close and the File menu's Close unload it and
 * show the launcher; the close box only unloads.
 */
#include "config/frmcredits.h"

#include "config/artwork.h"
#include "config/frmurlquorlixwebsupport.h"
#include "config/launcher.h"
#include "config/logopicture.h"
#include "config/maker.h"
#include "platform/controlclicks.h"
#include "platform/core/programversion.h"
#include "platform/formkit.h"
#include "platform/forms.h"
#include "platform/messagebox.h"
#include "platform/units.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>

namespace {

// The program's one reference to the window.
QPointer<frmCredits> g_instance;

// Used twice: as the design's caption and again as the title set in Form_Load.
const QString Caption = QStringLiteral("About ") + QStringLiteral("Quorlix Software")
    + QStringLiteral(" Video Screensaver - Program Copyright");

} // namespace

void frmCredits::showForm()
{
    // QPointer becomes null when its object is destroyed, so a window deleted elsewhere is
    // recreated here instead of being used after deletion.
    if (!g_instance)
        g_instance = new frmCredits();
    g_instance->show();
    // Raising and activating bring a window that is already open in front and give it focus,
    // rather than opening a second one.
    g_instance->raise();
    g_instance->activateWindow();
}

bool frmCredits::isLoaded()
{
    // True from the first showForm until unload or destruction clears the pointer.
    return !g_instance.isNull();
}

frmCredits *frmCredits::instance()
{
    // Null when no window is loaded; callers must check.
    return g_instance;
}

void frmCredits::unload()
{
    // Kept in a local so the window can still be hidden and deleted after the pointer is cleared.
    frmCredits *form = g_instance;
    if (!form)
        return;
    // Cleared first, so isLoaded reports false at once and a showForm before deletion runs builds
    // a new window instead of reviving this one.
    g_instance = nullptr;
    form->hide();
    // Passed to forms::deleteWhenIdle instead of being deleted here; unload is reached from this
    // window's own click and close handlers.
    forms::deleteWhenIdle(form);
}

QString frmCredits::versionText()
{
    // Example: major 1, minor 2 and revision 3 give "Version 1.2.3".
    return QStringLiteral("Version %1.%2.%3").arg(program::VersionMajor).arg(program::VersionMinor).arg(program::VersionRevision);
}

const forms::Design &frmCredits::design()
{
    using forms::Kind;
    // A plain local rebuilt on every call, but only read while the static form is first
    // initialised.
    const forms::Font comic{.name = QStringLiteral("Comic Sans MS"), .size = 8.25};
    // lblDisclaimer shares its top-left with lblCompanyName; Label3 has no caption, and Label4 has
    // neither caption nor container and serves only as the double-click target.
    static const forms::Design form{
        .name = "frmCredits",
        .caption = Caption,
        .width = 9255,
        .height = 3525,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = QStringLiteral("MS Sans Serif"), .size = 8},
        .menus = {{.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuClose", .caption = "&Close"}}}},
        .controls = {
            // Its top edge lies above the window, so only the sides and the
            // bottom of its border show.
            {.name = "Frame1", .kind = Kind::Frame, .rect = {120, -60, 9015, 3435}, .tabIndex = 0},
            {.name = "lblVersion",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "lblVersion",
             .rect = {6960, 300, 1695, 255},
             .alignment = forms::Align::Right},
            {.name = "lblCompanyName", .kind = Kind::Label, .container = "Frame1", .caption = "lblCompanyName", .rect = {120, 660, 4155, 195}},
            {.name = "lblCompanyAddressLine1",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "lblCompanyAddressLine1",
             .rect = {120, 900, 4215, 195}},
            {.name = "lblCompanyAddressLine2",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "lblCompanyAddressLine2",
             .rect = {120, 1140, 4275, 195}},
            {.name = "lblCompanyCityStateZip",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "lblCompanyCityStateZip",
             .rect = {120, 1380, 4215, 195}},
            {.name = "lblCompanyTelephone",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "lblCompanyTelephone",
             .rect = {120, 1620, 4335, 195}},
            {.name = "lblCompanyFax", .kind = Kind::Label, .container = "Frame1", .caption = "lblCompanyFax", .rect = {120, 1860, 4275, 195}},
            {.name = "lblDisclaimer", .kind = Kind::Label, .container = "Frame1", .caption = "lblDisclaimer", .rect = {120, 660, 6255, 1095}},
            {.name = "Label1",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = maker::CopyrightLine,
             .rect = {60, 240, 4935, 315},
             .font = comic,
             .alignment = forms::Align::Centre},
            {.name = "Label2",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = QStringLiteral("Support information: ") + maker::Name,
             .rect = {180, 2220, 4395, 495},
             .font = comic},
            {.name = "Label10",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = QStringLiteral("Web: ") + maker::WebAddress + QStringLiteral("    E-mail: ") + maker::SupportEmail,
             .rect = {120, 2460, 5355, 435}},
            {.name = "Label6",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = QStringLiteral("For web based Support, log on to your existing Internet Service Provider and click "
                                       "on the logo or go to ")
                 + maker::SupportAddress,
             .rect = {120, 2880, 6075, 435}},
            {.name = "Label3", .kind = Kind::Label, .container = "Frame1", .rect = {120, 2640, 3315, 315}, .font = comic},
            {.name = "Picture1",
             .kind = Kind::PictureBox,
             .container = "Frame1",
             .rect = {6540, 660, 2340, 1770},
             .autoSize = true,
             .toolTip = QStringLiteral("Log on to your Internet Service and Click on this picture to go to ") + maker::WebAddress},
            {.name = "Command1",
             .kind = Kind::CommandButton,
             .container = "Frame1",
             .caption = "&Close",
             .rect = {6540, 2820, 2295, 495},
             .tabIndex = 1},
            {.name = "Label4", .kind = Kind::Label, .rect = {7560, 3180, 255, 195}},
        },
    };
    return form;
}

frmCredits::frmCredits() : forms::Dialog(design())
{
    forms::track(this);
    // Must run before Form_Load, which writes through the pointers bound here.
    bindControls();
    forms::handle(this, [this] { Form_Load(); });
}

frmCredits::~frmCredits()
{
    // Destroying an old window never clears a newer one that showForm made.
    if (g_instance == this)
        g_instance = nullptr;
}

void frmCredits::bindControls()
{
    using forms::control;
    // Each lookup uses a name from the design table, so renaming a control there means changing
    // the string here too.
    lblVersion = control<QLabel>(this, "lblVersion");
    lblCompanyName = control<QLabel>(this, "lblCompanyName");
    lblCompanyAddressLine1 = control<QLabel>(this, "lblCompanyAddressLine1");
    lblCompanyAddressLine2 = control<QLabel>(this, "lblCompanyAddressLine2");
    lblCompanyCityStateZip = control<QLabel>(this, "lblCompanyCityStateZip");
    lblCompanyTelephone = control<QLabel>(this, "lblCompanyTelephone");
    lblCompanyFax = control<QLabel>(this, "lblCompanyFax");
    lblDisclaimer = control<QLabel>(this, "lblDisclaimer");
    Picture1 = control<QLabel>(this, "Picture1");
    Label4 = control<QLabel>(this, "Label4");
    Command1 = control<QPushButton>(this, "Command1");
    mnuClose = control<QAction>(this, "mnuClose");

    setWindowIcon(art::windowIcon());
    for (QLabel *label : findChildren<QLabel *>())
        label->setWordWrap(label != Picture1);
    showLogo(Picture1, forms::Kind::PictureBox);

    forms::on(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::on(mnuClose, &QAction::triggered, this, [this] { mnuClose_Click(); });
    // Labels emit no click signals of their own, so ControlClicks supplies the click for Picture1
    // and the double-click for Label4.
    forms::on(forms::ControlClicks::of(Picture1), &forms::ControlClicks::click, this, [this] { Picture1_Click(); });
    forms::on(forms::ControlClicks::of(Label4), &forms::ControlClicks::dblClick, this, [this] { Label4_DblClick(); });
}

void frmCredits::Form_Load()
{
    // The layout is activated before centring so the window has its final size when its position
    // is computed.
    layout()->activate();
    rt::centreOnScreen(this);
    setWindowTitle(Caption);
    lblVersion->setText(versionText());
    lblCompanyName->setText(maker::Name);
    lblCompanyAddressLine1->setText(maker::AddressLine1);
    lblCompanyAddressLine2->setText(maker::AddressLine2);
    lblCompanyCityStateZip->setText(maker::CityStateZip);
    lblCompanyTelephone->setText(maker::Telephone);
    lblCompanyFax->setText(maker::Fax);
    // Emptied, since it occupies the same area as the company lines.
    lblDisclaimer->setText(QString());
}

void frmCredits::Command1_Click()
{
    // Unload runs first, so the about window is already hidden when the launcher returns.
    unload();
    showLauncher();
}

void frmCredits::mnuClose_Click()
{
    // Shares the button's path, launcher included.
    Command1_Click();
}

void frmCredits::Picture1_Click()
{
    frmURLQUORLIXWEBSUPPORT::showForm();
}

void frmCredits::Label4_DblClick()
{
    // Owned by this window and shown with the information icon.
    rt::msgBox(maker::CreditsText, rt::MsgBoxInformation, maker::CreditsTitle, this);
}

// The close box does not bring the launcher back.
void frmCredits::closeEvent(QCloseEvent *event)
{
    // Accepting lets the window close at once; the unload runs through forms::handle and only if
    // this window is still the loaded one, so a window already unloaded by Close is not unloaded
    // twice and the launcher is not shown.
    event->accept();
    forms::handle(this, [this] {
        if (g_instance == this)
            unload();
    });
}
