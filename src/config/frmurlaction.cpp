/*
 * Keeps one web-site link window alive through a guarded pointer. showForm creates the window on
 * first use and brings it to the front; isLoaded and instance only read the pointer. unload clears
 * the pointer, hides the window and leaves deletion to forms::deleteWhenIdle. The window is a
 * LinkWindow built from the design below and the maker's web address. Its unloadSelf calls unload,
 * so every way of closing it clears the shared pointer.
 */
#include "config/frmurlaction.h"

#include "config/maker.h"
#include "platform/formkit.h"

#include <QPointer>

namespace {
// The program's one reference to the window.
QPointer<frmURLACTION> g_instance;
} // namespace

void frmURLACTION::showForm()
{
    // QPointer becomes null when the window is destroyed, so a window that was deleted is built
    // anew here rather than reused.
    if (!g_instance)
        g_instance = new frmURLACTION();
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
}

bool frmURLACTION::isLoaded()
{
    return !g_instance.isNull();
}

frmURLACTION *frmURLACTION::instance()
{
    return g_instance;
}

void frmURLACTION::unload()
{
    frmURLACTION *form = g_instance;
    if (!form)
        return;
    // The pointer is cleared before hiding, so a showForm call made while deletion is pending
    // builds a new window instead of reviving this one.
    g_instance = nullptr;
    form->hide();
    forms::deleteWhenIdle(form);
}

const forms::Design &frmURLACTION::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmURLACTION",
        .caption = QStringLiteral("Go to ") + maker::WebAddress,
        .width = 5745,
        .height = 2445,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = QStringLiteral("MS Sans Serif"), .size = 8},
        .menus = {{.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuClose", .caption = "&Close"}}}},
        .controls = {
            {.name = "Picture1", .kind = Kind::PictureBox, .rect = {120, 480, 2340, 1770}, .autoSize = true},
            {.name = "Label1",
             .kind = Kind::Label,
             .caption = QStringLiteral("Log on to your Internet Service Provider before clicking on the link or button "
                                       "below, in order to go directly to our web site."),
             .rect = {120, 60, 5055, 675}},
            {.name = "lblLink", .kind = Kind::Label, .caption = "lblLink", .rect = {2880, 960, 2685, 315}, .autoSize = true},
            {.name = "Text1", .kind = Kind::TextBox, .caption = "Text1", .rect = {2820, 1380, 2715, 315}, .tabIndex = 0, .enabled = false},
            {.name = "Command1",
             .kind = Kind::CommandButton,
             .caption = "Click here to go to our web site",
             .rect = {2820, 1860, 2715, 375},
             .tabIndex = 1},
        },
    };
    return form;
}

// Passes the same "Go to" caption the design holds, so Form_Load sets it again; "Picture1" names
// the picture box that receives the logo.
frmURLACTION::frmURLACTION() : LinkWindow(design(), maker::WebAddress, QStringLiteral("Go to ") + maker::WebAddress, "Picture1")
{
}

frmURLACTION::~frmURLACTION()
{
    // Clears the pointer only while it still refers to this window; after unload it is already
    // null, and a newer window may hold it.
    if (g_instance == this)
        g_instance = nullptr;
}
