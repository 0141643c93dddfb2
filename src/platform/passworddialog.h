#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for the user's login password before the screen saver ends. One
// attempt per showing: a wrong password or Cancel gives false and the
// screen goes on; the next input asks again.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordDialog(QWidget *parent = nullptr);

    // The check the dialog runs; it wipes the bytes.
    using Check = bool (*)(QByteArray &password);

    // Shows the dialog modally; true when the password was right.
    static bool verify(QWidget *parent);

private:
    void submit();
    void finishCheck(bool accepted);

    QLabel *m_prompt = nullptr;
    QLineEdit *m_password = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    Check m_check = nullptr;
};
