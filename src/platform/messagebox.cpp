/*
 * Shows a modal Qt message box described by run-time style numbers and maps the button that closed
 * it back to a run-time result. A hook set through setMessageBoxHook receives the request instead.
 * The pointer is shown for the length of the call either way.
 */
#include "platform/messagebox.h"

#include "platform/cursorcounter.h"

#include <QMessageBox>

namespace rt {

namespace {
MessageBoxHook &hook()
{
    // Created on first use; an empty function means no hook is set, and the real box is shown.
    static MessageBoxHook h;
    return h;
}
} // namespace

void setMessageBoxHook(MessageBoxHook h)
{
    hook() = std::move(h);
}

int msgBox(const QString &text, int style, const QString &title, QWidget *parent)
{
    MessageBoxRequest request{text, style, title.isEmpty() ? AppTitle : title};
    // A playback screen hides the pointer; over a box the user needs it.
    const PointerShown pointer;
    if (hook())
        return hook()(request);

    QMessageBox box(parent);
    box.setWindowTitle(request.title);
    box.setText(text);
    // Icon values 16 to 64 lie in bits 0x70 and button values 0 to 4 lie in bits 0x0f. For
    // example, MsgBoxCritical | MsgBoxYesNo is 20, which gives icon 16 and buttons 4.
    switch (style & 0x70) {
    case MsgBoxCritical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxQuestion: box.setIcon(QMessageBox::Question); break;
    case MsgBoxExclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (style & 0x0f) {
    case MsgBoxOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgBoxYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgBoxYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Over a topmost screen saver window the box must stay visible.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgBoxCancel;
    case QMessageBox::Yes: return MsgBoxYes;
    case QMessageBox::No: return MsgBoxNo;
    // Ok, and any other value exec() returns, give MsgBoxOk.
    default: return MsgBoxOk;
    }
}

} // namespace rt
