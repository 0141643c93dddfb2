#include "support/modaldialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>

#include <memory>

namespace modaldialogs {

namespace {

void poll(std::shared_ptr<std::function<void(QWidget *)>> answer, QDeadlineTimer deadline)
{
    QTimer::singleShot(10, qApp, [answer, deadline] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            (*answer)(modal);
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
        note(nameFilter, dialog->selectedNameFilter());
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
        dialog->setDirectory(folder);
        dialog->selectFile(folder);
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
        note(shownText, box->textValue());
        box->setTextValue(text);
        box->accept();
    });
}

void cancel(QString *title)
{
    whenOpen([=](QWidget *modal) {
        note(title, modal->windowTitle());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

} // namespace modaldialogs
