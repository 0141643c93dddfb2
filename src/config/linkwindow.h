#pragma once

#include "platform/formkit.h"

#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two web link windows share: an address shown in a locked text
// box and as a link, handed to the desktop by the link or the button, after
// which the window closes. The window that opened it stays open.
class LinkWindow : public forms::Dialog
{
    Q_OBJECT

public:
    // The address this window opens.
    QString address() const { return m_address; }

protected:
    // `caption`: set at load; empty keeps the design's. `picture`: the
    // control that shows the logo.
    LinkWindow(const forms::Design &design, const QString &address, const QString &caption, const char *picture);

    // Unloads the window and drops the program's reference to it.
    virtual void unloadSelf() = 0;

    void closeEvent(QCloseEvent *event) override;

private:
    void bindControls(const forms::Design &design, const char *picture);
    void Form_Load();

    void Text1_Change();
    void Command1_Click();
    void lblLink_Click();
    void mnuClose_Click();

    QLabel *lblLink = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    QAction *mnuClose = nullptr;

    QString m_address;
    QString m_caption;
};
