/*
 * Lets a test answer a modal dialog opened by code it calls. whenOpen() schedules polling on
 * single-shot timers, which run inside the dialog's own event loop. It hands the visible active
 * modal widget to the answer, then keeps watching until that dialog closes. The usual answers
 * check the dialog's class, reject anything else with a warning, and note what was shown through
 * optional out pointers.
 */
#include "support/modaldialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace modaldialogs {

namespace {

// A dialog the answer did not close (or a box it raised) would hold the
// test for ever; it is closed, with a warning, after a while.
void watchClosing(QPointer<QWidget> answered, QDeadlineTimer deadline)
{
    // Checks every 20 ms. The QPointer turns null if the dialog is deleted, and a hidden or
    // deleted dialog ends the watch.
    QTimer::singleShot(20, qApp, [answered, deadline] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!answered || !answered->isVisible())
            return;
        if (!deadline.hasExpired()) {
            watchClosing(answered, deadline);
            return;
        }
        // After the deadline, the current modal widget (possibly a box the answer raised) is
        // rejected, and then the answered dialog too.
        qWarning("modaldialogs: the answered dialog did not close");
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        if (answered && answered != modal)
            static_cast<QDialog *>(answered.data())->reject();
    });
}

void poll(std::shared_ptr<std::function<void(QWidget *)>> answer, QDeadlineTimer deadline)
{
    // Polls every 10 ms until a visible modal widget appears or the deadline passes. The answer is
    // shared, so each rescheduled lambda holds the same one.
    QTimer::singleShot(10, qApp, [answer, deadline] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            (*answer)(modal);
            // The answer gets 3000 ms to close the dialog before it is closed for it.
            watchClosing(modal, QDeadlineTimer(3000));
            return;
        }
        if (deadline.hasExpired()) {
            qWarning("modaldialogs: no modal dialog opened in time");
            return;
        }
        poll(answer, deadline);
    });
}

void note(QString *into, const QString &value)
{
    if (into)
        *into = value;
}

} // namespace

void whenOpen(std::function<void(QWidget *)> answer, int timeoutMs)
{
    // Only timers are set here, so the answer runs later, from the event loop of whichever modal
    // dialog opens next.
    poll(std::make_shared<std::function<void(QWidget *)>>(std::move(answer)), QDeadlineTimer(timeoutMs));
}

void chooseFile(const QString &path, QString *title, QString *nameFilter)
{
    whenOpen([=](QWidget *modal) {
        note(title, modal->windowTitle());
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            qWarning("modaldialogs: %s is no file dialog", modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        // The selected name filter is noted before the answer changes the dialog.
        note(nameFilter, dialog->selectedNameFilter());
        // As a user types the whole path into the name box.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name)
            name->setText(path);
        else
            dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

void chooseFolder(const QString &folder, QString *title)
{
    whenOpen([=](QWidget *modal) {
        note(title, modal->windowTitle());
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            qWarning("modaldialogs: %s is no folder dialog", modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        // With nothing typed or selected, the dialog gives the folder it shows.
        dialog->setDirectory(folder);
        dialog->selectFile(QString());
        static_cast<QDialog *>(dialog)->accept();
    });
}

void typeText(const QString &text, QString *title, QString *shownText)
{
    whenOpen([=](QWidget *modal) {
        note(title, modal->windowTitle());
        auto *box = qobject_cast<QInputDialog *>(modal);
        if (!box) {
            qWarning("modaldialogs: %s is no input box", modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        // The text shown is noted before setTextValue replaces it.
        note(shownText, box->textValue());
        box->setTextValue(text);
        box->accept();
    });
}

void cancel(QString *title)
{
    whenOpen([=](QWidget *modal) {
        note(title, modal->windowTitle());
        // Any QDialog is rejected, whatever its kind.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

} // namespace modaldialogs
