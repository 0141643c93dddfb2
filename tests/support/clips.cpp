#include "support/clips.h"

#include <QProcess>

namespace testkit {

bool Clips::ffmpeg(const QStringList &arguments)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the clips");
        return false;
    }
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                              QStringLiteral("-nostdin"), QStringLiteral("-y")}
                      + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("ffmpeg failed: ") + arguments.join(u' ') + u'\n'
            + QString::fromLocal8Bit(process.readAllStandardError());
        if (process.error() != QProcess::UnknownError)
            m_error += process.errorString();
        return false;
    }
    return true;
}

QString Clips::make(const QString &name, const QString &lavfiVideo, double seconds, const QString &codec)
{
    const QString out = path(name);
    if (!ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), lavfiVideo, QStringLiteral("-t"),
                 QString::number(seconds), QStringLiteral("-c:v"), codec, out}))
        return {};
    return out;
}

QString Clips::solid(const QString &name, const QString &colour, double seconds, QSize size, const QString &codec)
{
    return make(name,
                QStringLiteral("color=c=%1:s=%2x%3:r=25:d=%4").arg(colour).arg(size.width()).arg(size.height()).arg(seconds),
                seconds, codec);
}

} // namespace testkit
