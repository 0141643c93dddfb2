/*
 * Drives the separate host program over its standard input and output. start() launches it on a
 * chosen display with the window's size and place, then reads the window id from its first line.
 * Every query goes through ask(), which writes one command line and collects answer lines until
 * one begins with an expected prefix. The answers are parsed into ids, geometry or flags, and 0 or
 * an empty list stands for no answer. The destructor asks the program to quit and kills it if it
 * lingers.
 */
#include "hostprocess.h"

#include <QDeadlineTimer>

HostProcess::~HostProcess()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->write("quit\n");
        m_process->closeWriteChannel();
        // The program gets two seconds to exit after quit and the end of its input. After that it
        // is killed and waited for once more, so it is reaped.
        if (!m_process->waitForFinished(2000))
            m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool HostProcess::start(const QString &display, QSize size, QPoint at)
{
    m_at = at;
    m_size = size;
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    m_process->setProcessEnvironment(env);
    m_process->start(hostProgramPath(), {QString::number(size.width()), QString::number(size.height()),
                                         QString::number(at.x()), QString::number(at.y())});
    if (!m_process->waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    // Polls in 200 ms steps for up to 10 s, and gives up early once the program has stopped
    // running.
    while (!m_process->canReadLine() && !deadline.hasExpired()) {
        if (!m_process->waitForReadyRead(200) && m_process->state() != QProcess::Running)
            return false;
    }
    // A missing or non-numeric line parses to 0, which reads as a failed start.
    m_window = QString::fromLatin1(m_process->readLine()).trimmed().toULong();
    return m_window != 0;
}

QStringList HostProcess::ask(const QString &command, const QString &lastLinePrefix)
{
    QStringList lines;
    if (!m_process || m_process->state() != QProcess::Running)
        return lines;
    m_process->write(command.toLatin1() + '\n');
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        while (m_process->canReadLine()) {
            lines << QString::fromLatin1(m_process->readLine()).trimmed();
            // An empty prefix matches any line, so closeChild returns after the first answer,
            // "none" or "sent <id>".
            if (lines.last().startsWith(lastLinePrefix))
                return lines;
        }
        m_process->waitForReadyRead(100);
    }
    return lines;
}

QList<HostProcess::Child> HostProcess::children()
{
    QList<Child> out;
    for (const QString &line : ask(QStringLiteral("children"), QStringLiteral("end"))) {
        const QStringList f = line.split(u' ');
        if (f.size() == 6 && f[0] == u"child")
            out << Child{f[1].toULong(), QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt())};
    }
    return out;
}

unsigned long HostProcess::closeChild()
{
    const QStringList lines = ask(QStringLiteral("close-child"), QString());
    // mid(5) skips "sent ". A "none" answer, or no answer at all, gives 0.
    return !lines.isEmpty() && lines.last().startsWith(QStringLiteral("sent ")) ? lines.last().mid(5).toULong() : 0;
}

bool HostProcess::destroy()
{
    return ask(QStringLiteral("destroy"), QStringLiteral("destroyed")).value(0) == u"destroyed";
}

bool HostProcess::focus()
{
    return ask(QStringLiteral("focus"), QStringLiteral("focus")).value(0) == u"focus";
}

unsigned long HostProcess::focused()
{
    const QString line = ask(QStringLiteral("focused"), QStringLiteral("focused")).value(0);
    return line.startsWith(QStringLiteral("focused ")) ? line.mid(8).toULong() : 0;
}

QString hostProgramPath()
{
    return QStringLiteral(QUORLIX_PREVIEW_HOST);
}
