#include "testclips.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

TestClips::TestClips()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString colour = QStringLiteral("color=c=%1:s=%2:r=25:d=%3");
    const QString sine = QStringLiteral("sine=frequency=440:duration=%1");
    m_ok = ffmpeg({"-f", "lavfi", "-i", colour.arg("red", "320x240", "1"), "-f", "lavfi", "-i", sine.arg(1),
                   "-c:v", "mpeg1video", "-c:a", "mp2", "-shortest", mpegRed()})
        && ffmpeg({"-f", "lavfi", "-i", colour.arg("lime", "320x240", "1"), "-c:v", "mpeg4", aviGreen()})
        && ffmpeg({"-f", "lavfi", "-i", colour.arg("blue", "320x240", "1"), "-c:v", "wmv2", wmvBlue()})
        && ffmpeg({"-f", "lavfi", "-i", "testsrc=duration=0.5:size=320x240:rate=25", "-f", "lavfi", "-i",
                   sine.arg(0.5), "-c:v", "mpeg1video", "-c:a", "mp2", "-shortest", shortClip()})
        && ffmpeg({"-f", "lavfi", "-i", colour.arg("yellow", "320x120", "1"), "-c:v", "mpeg1video", wideYellow()})
        && ffmpeg({"-f", "lavfi", "-i", sine.arg(1), "-c:a", "mp2", "-f", "mpeg", audioOnly()})
        && ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240", "-frames:v", "1", "-f", "image2", "-c:v", "mjpeg",
                   stillPicture()})
        && makeTurned(90) && makeTurned(180) && makeTurned(270);
    if (!m_ok)
        return;

    auto write = [](const QString &name, const QByteArray &bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QFile mpeg(mpegRed());
    QFile avi(aviGreen());
    if (!mpeg.open(QIODevice::ReadOnly) || !avi.open(QIODevice::ReadOnly)) {
        m_ok = false;
        return;
    }
    const QByteArray mpegBytes = mpeg.readAll();
    QByteArray aviBytes = avi.readAll();
    // Every byte after the AVI's frame list begins is overwritten: the container
    // opens and names a video track, but no frame decodes.
    const qsizetype movie = aviBytes.indexOf("movi");
    for (qsizetype i = movie + 4; movie > 0 && i < aviBytes.size(); ++i)
        aviBytes[i] = char((i * 131) % 251);
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    quint32 seed = 10150;
    for (char &c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    m_ok = write(textFile(), "This is not a video.\n")
        && write(randomBytes(), noise)
        && write(truncated(), mpegBytes.left(64))
        && movie > 0 && write(undecodable(), aviBytes)
        && write(playlist(), "#EXTM3U\n" + QFile::encodeName(mpegRed()) + "\n")
        && ::mkfifo(QFile::encodeName(pipe()).constData(), 0600) == 0
        && QDir(m_dir.path()).mkdir(QStringLiteral("folder.mpg"));
    if (!m_ok)
        m_error = QStringLiteral("could not write the bad inputs");
}

bool TestClips::ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("ffmpeg failed: ") + arguments.join(u' ') + u'\n'
            + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

bool TestClips::makeTurned(int clockwise)
{
    const bool quarter = clockwise % 180 != 0;
    const QString half = quarter ? QStringLiteral("240x160") : QStringLiteral("320x120");
    // Stored turned back the other way, so that the asked turn makes it upright.
    const QString back = clockwise == 90 ? QStringLiteral("transpose=cclock")
        : clockwise == 180               ? QStringLiteral("hflip,vflip")
                                         : QStringLiteral("transpose=clock");
    const QString stored = path(qPrintable(QStringLiteral("stored%1.mp4").arg(clockwise)));
    const QString upright = QStringLiteral("color=c=red:s=%1:r=25:d=1[top];color=c=blue:s=%1:r=25:d=1[bottom];"
                                           "[top][bottom]vstack,%2")
                                .arg(half, back);
    if (!ffmpeg({"-f", "lavfi", "-i", upright, "-c:v", "mpeg4", stored}))
        return false;
    // ffmpeg 5.1 writes the "rotate" tag as a turn the other way round from
    // what the tag meant before it; the tag that gives the wanted turn, as
    // read back, is the one kept.
    for (const int tag : {clockwise, 360 - clockwise}) {
        if (!ffmpeg({"-i", stored, "-c", "copy", "-metadata:s:v:0", QStringLiteral("rotate=%1").arg(tag),
                     turned(clockwise)}))
            return false;
        if (probedTurn(turned(clockwise)) == clockwise)
            return true;
    }
    m_error = QStringLiteral("ffmpeg wrote no turn of %1 degrees into %2").arg(clockwise).arg(turned(clockwise));
    return false;
}

int TestClips::probedTurn(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                              "stream_side_data=rotation", "-of", "default=nw=1:nk=1", file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    bool ok = false;
    // ffprobe gives the turn counter-clockwise.
    const int counterClockwise = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? ((-counterClockwise) % 360 + 360) % 360 : -1;
}

bool near(QColor colour, QColor expected, int tolerance)
{
    return std::abs(colour.red() - expected.red()) <= tolerance
        && std::abs(colour.green() - expected.green()) <= tolerance
        && std::abs(colour.blue() - expected.blue()) <= tolerance;
}

bool allBlack(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qRed(line[x]) > 16 || qGreen(line[x]) > 16 || qBlue(line[x]) > 16)
                return false;
        }
    }
    return true;
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

int childProcessCount()
{
    const QByteArray me = QByteArray::number(::getpid());
    int children = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == me)
            ++children;
    }
    return children;
}
