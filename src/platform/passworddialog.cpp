/*
 * Modal password prompt whose Ok button runs the check on a detached thread, so PAM's delay never
 * stops the screen. submit() takes the text out of the line edit and disables input. The thread
 * runs the check, wipes its copy and queues finishCheck() back to the main thread, which accepts
 * or rejects. verify() builds, centres and runs one dialog.
 */
#include "platform/passworddialog.h"

#include "platform/messagebox.h"
#include "platform/pamcheck.h"
#include "platform/units.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <thread>

namespace {
bool pamVerify(QByteArray &password)
{
    return pamcheck::verify(pamcheck::currentUserName(), password) == pamcheck::Result::Accepted;
}
} // namespace

PasswordDialog::PasswordDialog(QWidget *parent)
    : QDialog(parent)
    , m_check(pamVerify)
{
    setWindowTitle(rt::AppTitle);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    m_prompt = new QLabel(tr("Type your password to end the screen saver."), this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // The text must not linger where other code could read it back.
    m_password->setContextMenuPolicy(Qt::NoContextMenu);
    m_password->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_password);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::submit);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(360);
}

void PasswordDialog::submit()
{
    QByteArray typed = m_password->text().toUtf8();
    m_password->clear();
    // The field and buttons stay disabled until the dialog closes, so only one check runs per
    // showing.
    m_password->setEnabled(false);
    m_buttons->setEnabled(false);
    m_prompt->setText(tr("Checking the password..."));
    // PAM may wait seconds after a wrong password; the screen keeps playing.
    QPointer<PasswordDialog> self(this);
    // Copied before the thread starts, because the dialog may be destroyed before the check ends.
    Check check = m_check;
    std::thread([self, check, typed = std::move(typed)]() mutable {
        const bool accepted = check(typed);
        pamcheck::wipe(typed);
        // Queued on the application object, which outlives the dialog. If the dialog was deleted
        // in the meantime, the QPointer is null and the answer is dropped.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, accepted] {
            if (self)
                self->finishCheck(accepted);
        }, Qt::QueuedConnection);
    }).detach();
}

void PasswordDialog::finishCheck(bool accepted)
{
    if (accepted)
        accept();
    else
        reject();
}

bool PasswordDialog::verify(QWidget *parent)
{
    PasswordDialog dialog(parent);
    dialog.adjustSize();
    rt::centreOnScreen(&dialog);
    dialog.m_password->setFocus();
    return dialog.exec() == QDialog::Accepted;
}
