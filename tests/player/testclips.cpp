/*
 * Builds every clip and bad input the player tests need in TestClips's constructor, so a test
 * checks isValid and error once and then only asks for paths. The good clips come from ffmpeg's
 * lavfi test sources through testkit::Clips, and the turned ones from its turned helper. The bad
 * inputs are then written by hand, partly from the red MPEG and green AVI bytes. The free
 * functions read pixels and /proc for checks the player tests share.
 */
#include "testclips.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

TestClips::TestClips()
{
    // Without the temporary folder no file can be made, so construction stops with m_ok still
    // false.
    if (!m_clips.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // colour.arg(name, size, seconds) fills %1 to %3. For example, red gives
    // color=c=red:s=320x240:r=25:d=1.
    const QString colour = QStringLiteral("color=c=%1:s=%2:r=25:d=%3");
    const QString sine = QStringLiteral("sine=frequency=440:duration=%1");
    // The && chain stops at the first ffmpeg or turned call that fails, leaving the later files
    // unmade. -shortest ends each muxed clip with its shorter stream.
    m_ok = m_clips.ffmpeg({"-f", "lavfi", "-i", colour.arg("red", "320x240", "1"), "-f", "lavfi", "-i", sine.arg(1),
                           "-c:v", "mpeg1video", "-c:a", "mp2", "-shortest", mpegRed()})
        && m_clips.ffmpeg({"-f", "lavfi", "-i", colour.arg("lime", "320x240", "1"), "-c:v", "mpeg4", aviGreen()})
        && m_clips.ffmpeg({"-f", "lavfi", "-i", colour.arg("blue", "320x240", "1"), "-c:v", "wmv2", wmvBlue()})
        && m_clips.ffmpeg({"-f", "lavfi", "-i", "testsrc=duration=0.5:size=320x240:rate=25", "-f", "lavfi", "-i",
                           sine.arg(0.5), "-c:v", "mpeg1video", "-c:a", "mp2", "-shortest", shortClip()})
        && m_clips.ffmpeg({"-f", "lavfi", "-i", colour.arg("yellow", "320x120", "1"), "-c:v", "mpeg1video", wideYellow()})
        && m_clips.ffmpeg({"-f", "lavfi", "-i", sine.arg(1), "-c:a", "mp2", "-f", "mpeg", audioOnly()})
        && m_clips.ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240", "-frames:v", "1", "-f", "image2", "-c:v", "mjpeg",
                           stillPicture()})
        && !m_clips.turned(turnedName(90), 90).isEmpty()
        && !m_clips.turned(turnedName(180), 180).isEmpty()
        && !m_clips.turned(turnedName(270), 270).isEmpty();
    if (!m_ok) {
        // The reason comes from testkit::Clips, which ran the failing command.
        m_error = m_clips.error();
        return;
    }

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
    // A mutable copy, because its frame data is overwritten below.
    QByteArray aviBytes = avi.readAll();
    // Every byte after the AVI's frame list begins is overwritten: the container
    // opens and names a video track, but no frame decodes.
    const qsizetype movie = aviBytes.indexOf("movi");
    // Starting 4 bytes past the index skips the marker itself. When indexOf finds no marker it
    // returns -1: movie > 0 then changes no byte, and the later movie > 0 check stops the chain.
    for (qsizetype i = movie + 4; movie > 0 && i < aviBytes.size(); ++i)
        aviBytes[i] = char((i * 131) % 251);
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    // A fixed seed makes the 64 KiB of noise the same on every run. Each step is a linear
    // congruential update whose top byte becomes the next character.
    quint32 seed = 10150;
    for (char &c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    // Each write runs only if the ones before it succeeded. The truncated clip is the red MPEG's
    // first 64 bytes, and the playlist names the red MPEG. mkfifo fails if pipe.mpg already
    // exists. The folder named folder.mpg gives a directory with a clip's extension.
    m_ok = write(textFile(), "This is not a video.\n")
        && write(randomBytes(), noise)
        && write(truncated(), mpegBytes.left(64))
        && movie > 0 && write(undecodable(), aviBytes)
        && write(playlist(), "#EXTM3U\n" + QFile::encodeName(mpegRed()) + "\n")
        && ::mkfifo(QFile::encodeName(pipe()).constData(), 0600) == 0
        && QDir(m_clips.folder()).mkdir(QStringLiteral("folder.mpg"));
    if (!m_ok)
        m_error = QStringLiteral("could not write the bad inputs");
}

bool allBlack(const QImage &image)
{
    // Converted to RGB32 so each scan line can be read as QRgb values, whatever the source format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // A channel may be up to 16 and still count as black. One brighter channel on any
            // pixel ends the scan.
            if (qRed(line[x]) > 16 || qGreen(line[x]) > 16 || qBlue(line[x]) > 16)
                return false;
        }
    }
    return true;
}

int threadCount()
{
    // Linux lists one directory per thread of this process under /proc/self/task.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

int childProcessCount()
{
    const QByteArray me = QByteArray::number(::getpid());
    int children = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // Entries that are not processes, or processes gone since the listing, fail to open and
        // are skipped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
        const QByteArray line = stat.readAll();
        // After the last ')' come a blank, the state and the parent pid, so fields.at(1) is the
        // parent pid even when the name holds ')' or blanks. It is compared as text with this
        // process's pid.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == me)
            ++children;
    }
    return children;
}
