#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

// The test host (quorlix-previewhost) run as a separate program on an X
// display: one plain window of a given size that the preview or a display
// mode is put into.
class HostProcess
{
public:
    struct Child
    {
        unsigned long id = 0;
        QRect geometry; // in the host window's pixels
    };

    HostProcess() = default;
    ~HostProcess();

    // Opens the window on `display`; false when it did not come up.
    bool start(const QString &display, QSize size, QPoint at = QPoint(100, 100));
    unsigned long window() const { return m_window; }
    QPoint position() const { return m_at; }
    QSize size() const { return m_size; }

    QList<Child> children();
    // Sends WM_DELETE_WINDOW to the first child; its id, 0 when there is none.
    unsigned long closeChild();
    bool destroy();
    bool focus();
    unsigned long focused();

private:
    QStringList ask(const QString &command, const QString &lastLinePrefix);

    std::unique_ptr<QProcess> m_process;
    unsigned long m_window = 0;
    QPoint m_at;
    QSize m_size;
};

// The test host's executable in the build tree.
QString hostProgramPath();
