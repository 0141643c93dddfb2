/*
 * Builds the small wait window from a fixed design and keeps it up until the code that opened it
 * closes or deletes it. The constructor removes the window's control box and makes it window-modal
 * over its owner. showAndPaint centres the window and runs pending events once, so it is drawn
 * before the copy goes on. closeEvent turns away closes that come from the window system.
 */
#include "copy/frmcopying.h"

#include "copy/copyforms.h"
#include "platform/units.h"

#include <QCloseEvent>
#include <QCoreApplication>

const forms::Design &frmCopying::design()
{
    using forms::Kind;
    // The static is built on the first call, and every later caller gets the same design.
    static const forms::Design form{
        .name = "frmCopying",
        .caption = "Copying File ...",
        .width = 7215,
        .height = 990,
        .sizeRule = forms::SizeRule::ClientArea,
        .border = forms::Border::FixedDialog,
        .font = {.name = "Comic Sans MS", .size = 8.25},
        .controls = {
            {.name = "Frame1", .kind = Kind::Frame, .rect = {60, -60, 7095, 975}, .tabIndex = 0},
            {.name = "Label1",
             .kind = Kind::Label,
             .container = "Frame1",
             .caption = "Please Wait.  This may take a while depending on the speed of the computer.  This screen "
                        "will disappear at the end of the copy process.",
             .rect = {180, 300, 6795, 495},
             .tabIndex = 1,
             .font = {.name = "MS Sans Serif", .size = 9.75}},
        },
    };
    return form;
}

frmCopying::frmCopying(QWidget *owner)
    : forms::Dialog(design(), owner)
{
    // No control box: the window goes when the copy ends.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The owner takes no input while the wait window is up, but paints.
    setWindowModality(Qt::WindowModal);
    copyforms::wrapCaptions(this);
}

void frmCopying::showAndPaint()
{
    rt::centreOnScreen(this);
    show();
    QCoreApplication::processEvents();
}

void frmCopying::closeEvent(QCloseEvent *event)
{
    // Only the copy's end closes it.
    if (event->spontaneous())
        event->ignore();
    else
        forms::Dialog::closeEvent(event);
}
