/*
 * Keeps one support-page link window through a guarded pointer, in the same way as the web-site
 * window. showForm creates it when no live window exists and brings it forward. unload drops the
 * pointer first, then hides the window and queues it for deletion. The window is a LinkWindow
 * given the support address, and its unloadSelf routes every close through unload.
 */
#include "config/frmurlquorlixwebsupport.h"

#include "config/maker.h"
#include "platform/formkit.h"

#include <QPointer>

namespace {
// The program's one reference to the window.
QPointer<frmURLQUORLIXWEBSUPPORT> g_instance;
} // namespace

void frmURLQUORLIXWEBSUPPORT::showForm()
{
    // The guarded pointer turns null once the window is destroyed, so a deleted window is never
    // shown again.
    if (!g_instance)
        g_instance = new frmURLQUORLIXWEBSUPPORT();
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
}

bool frmURLQUORLIXWEBSUPPORT::isLoaded()
{
    return !g_instance.isNull();
}

frmURLQUORLIXWEBSUPPORT *frmURLQUORLIXWEBSUPPORT::instance()
{
    return g_instance;
}

void frmURLQUORLIXWEBSUPPORT::unload()
{
    frmURLQUORLIXWEBSUPPORT *form = g_instance;
    if (!form)
        return;
    // The pointer is cleared before deletion is queued, so a later showForm builds a fresh window.
    g_instance = nullptr;
    form->hide();
    forms::deleteWhenIdle(form);
}

const forms::Design &frmURLQUORLIXWEBSUPPORT::design()
{
    using forms::Kind;
    static const forms::Design form{
        .name = "frmURLQUORLIXWEBSUPPORT",
        .caption = "Go to Web based support",
        .width = 5790,
        .height = 2820,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = QStringLiteral("MS Sans Serif"), .size = 8},
        .menus = {{.name = "mnuFile", .caption = "&File", .children = {{.name = "mnuClose", .caption = "&Close"}}}},
        .controls = {
            {.name = "Image1", .kind = Kind::Image, .rect = {180, 840, 2340, 1770}},
            {.name = "Label1",
             .kind = Kind::Label,
             .caption = QStringLiteral("For web based Customer Support, use your existing Internet connection to log on "
                                       "to the support address below.  Establish your connection, then click on the "
                                       "link or button below."),
             .rect = {180, 60, 5415, 675}},
            {.name = "lblLink", .kind = Kind::Label, .caption = "lblLink", .rect = {2880, 1500, 2805, 375}, .autoSize = true},
            {.name = "Text1", .kind = Kind::TextBox, .caption = "Text1", .rect = {2880, 1860, 2835, 315}, .tabIndex = 0, .enabled = false},
            {.name = "Command1",
             .kind = Kind::CommandButton,
             .caption = "Click here to go to our web site",
             .rect = {2880, 2280, 2835, 375},
             .tabIndex = 1},
        },
    };
    return form;
}

// The empty caption makes LinkWindow keep the design's caption. "Image1" is an Image control, so
// showLogo scales the logo to the control's fixed size instead of resizing the control.
frmURLQUORLIXWEBSUPPORT::frmURLQUORLIXWEBSUPPORT() : LinkWindow(design(), maker::SupportAddress, QString(), "Image1")
{
}

frmURLQUORLIXWEBSUPPORT::~frmURLQUORLIXWEBSUPPORT()
{
    // A newer window may already own the pointer, so it is cleared only when it still names this
    // one.
    if (g_instance == this)
        g_instance = nullptr;
}
