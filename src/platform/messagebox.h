#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rt {

// The application's own title, used by a box that is given none.
inline const QString AppTitle = QStringLiteral("SCRNSAVE:Quorlix Video Screensaver");
// The title most of the program's boxes carry.
inline const QString SoftwareTitle = QStringLiteral("Quorlix Software Video Screensaver");

// Buttons and icon of a box, combined with |, as the run time numbers them.
enum MsgBoxStyle : int {
    MsgBoxOkOnly = 0,
    MsgBoxOkCancel = 1,
    MsgBoxYesNoCancel = 3,
    MsgBoxYesNo = 4,
    MsgBoxCritical = 16,
    MsgBoxQuestion = 32,
    MsgBoxExclamation = 48,
    MsgBoxInformation = 64,
};

// The button the user chose.
enum MsgBoxResult : int {
    MsgBoxOk = 1,
    MsgBoxCancel = 2,
    MsgBoxYes = 6,
    MsgBoxNo = 7,
};

struct MessageBoxRequest
{
    QString text;
    int style = MsgBoxOkOnly;
    QString title;
};

// Shows a modal message box; an empty title gives the application's title.
int msgBox(const QString &text, int style = MsgBoxOkOnly, const QString &title = {}, QWidget *parent = nullptr);

// Tests replace the box with a function that records it and answers.
using MessageBoxHook = std::function<int(const MessageBoxRequest &)>;
void setMessageBoxHook(MessageBoxHook hook);

} // namespace rt
