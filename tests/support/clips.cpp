/*
 * Makes small video clips for tests by running ffmpeg and ffprobe as child processes, writing into
 * a temporary folder. ffmpeg() is the single runner: it checks the folder, adds quiet overwrite
 * options, waits, and records a readable m_error on failure. make() turns a lavfi source into a
 * file at path(name), and solid, byTurns and turned build their lavfi text on top of it; turned
 * also rewrites the clip with a rotate tag and checks the result with probedTurn. Each builder
 * returns an empty string when it fails.
 */
#include "support/clips.h"

#include <QProcess>

namespace testkit {

namespace {

// The turn a file's display matrix asks for, in degrees clockwise, as
// ffprobe reads it; -1 when it cannot tell.
int probedTurn(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                   QStringLiteral("-show_entries"), QStringLiteral("stream_side_data=rotation"), QStringLiteral("-of"),
                   QStringLiteral("default=nw=1:nk=1"), file});
    // A timeout, crash or nonzero exit gives -1, as does output that is no integer, such as when
    // the stream has no rotation.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    bool ok = false;
    // ffprobe gives the turn counter-clockwise.
    const int counterClockwise = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toInt(&ok);
    // Negates and wraps into 0 to 359: a counter-clockwise -90 becomes 90, and 90 becomes 270.
    return ok ? ((-counterClockwise) % 360 + 360) % 360 : -1;
}

} // namespace

bool Clips::ffmpeg(const QStringList &arguments)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the clips");
        return false;
    }
    QProcess process;
    // -y lets turned overwrite out when it tries its second tag; -nostdin keeps ffmpeg from
    // reading standard input.
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                              QStringLiteral("-nostdin"), QStringLiteral("-y")}
                      + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The message holds the arguments and ffmpeg's standard error, plus QProcess's own error
        // text when it reports a failed start, crash or timeout.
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
    // Worked example: red, 320x240 and 2 seconds give "color=c=red:s=320x240:r=25:d=2".
    return make(name,
                QStringLiteral("color=c=%1:s=%2x%3:r=25:d=%4").arg(colour).arg(size.width()).arg(size.height()).arg(seconds),
                seconds, codec);
}

QString Clips::byTurns(const QString &name, QColor first, QColor second, double eachSeconds, double seconds, QSize size)
{
    // Each channel is `first`'s in the first half of every period, `second`'s in the other.
    const QString period = QString::number(2 * eachSeconds);
    const QString each = QString::number(eachSeconds);
    const auto channel = [&](int a, int b) {
        // The single quotes keep the commas inside the expression from splitting geq's options.
        return QStringLiteral("'%1*lt(mod(T,%3),%4)+%2*gte(mod(T,%3),%4)'").arg(a).arg(b).arg(period, each);
    };
    return make(name,
                QStringLiteral("color=c=black:s=%1x%2:r=25:d=%3,geq=r=%4:g=%5:b=%6")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(seconds)
                    .arg(channel(first.red(), second.red()), channel(first.green(), second.green()),
                         channel(first.blue(), second.blue())),
                seconds);
}

QString Clips::turned(const QString &name, int clockwise)
{
    // For 90 or 270 two 240x160 halves stack to 240x320; otherwise two 320x120 halves stack to
    // 320x240.
    const bool quarter = clockwise % 180 != 0;
    const QString half = quarter ? QStringLiteral("240x160") : QStringLiteral("320x120");
    // Stored turned back the other way, so that the asked turn makes it upright.
    const QString back = clockwise == 90 ? QStringLiteral("transpose=cclock")
        : clockwise == 180               ? QStringLiteral("hflip,vflip")
                                         : QStringLiteral("transpose=clock");
    const QString upright = QStringLiteral("color=c=red:s=%1:r=25:d=1[top];color=c=blue:s=%1:r=25:d=1[bottom];"
                                           "[top][bottom]vstack,%2")
                                .arg(half, back);
    // The unturned clip is encoded once as mpeg4, then copied with each tag.
    const QString stored = make(QStringLiteral("unturned-") + name, upright, 1, QStringLiteral("mpeg4"));
    if (stored.isEmpty())
        return {};
    const QString out = path(name);
    // ffmpeg 5.1 writes the "rotate" tag as a turn the other way round from
    // what the tag meant before it; the tag that gives the wanted turn, as
    // read back, is the one kept.
    for (const int tag : {clockwise, 360 - clockwise}) {
        // A stream copy keeps the pixels and changes only the rotate metadata.
        if (!ffmpeg({QStringLiteral("-i"), stored, QStringLiteral("-c"), QStringLiteral("copy"),
                     QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=%1").arg(tag), out}))
            return {};
        // The first tag that probes back as the asked turn is the one kept.
        if (probedTurn(out) == clockwise)
            return out;
    }
    // Reached when neither tag gives the asked turn.
    m_error = QStringLiteral("ffmpeg wrote no turn of %1 degrees into %2").arg(clockwise).arg(out);
    return {};
}

} // namespace testkit
