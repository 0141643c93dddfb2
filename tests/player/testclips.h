#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// Clips made with ffmpeg's test sources for the player's tests, and the few
// checks on pictures and the process that those tests share.
class TestClips
{
public:
    TestClips();
    bool isValid() const { return m_ok; }
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }

    // 1 s of a solid colour at 320x240, 25 frames a second.
    QString mpegRed() const { return path("red.mpg"); }   // MPEG-1 with MP2 sound
    QString aviGreen() const { return path("green.avi"); } // AVI, MPEG-4 part 2
    QString wmvBlue() const { return path("blue.wmv"); }   // ASF, WMV 8
    // 0.5 s of moving test pattern with sound, for ends of clips.
    QString shortClip() const { return path("short.mpg"); }
    // 320x120 yellow, for the picture's aspect inside a window.
    QString wideYellow() const { return path("wide.mpg"); }
    // 1 s of red over blue (each half the height) once turned as the file
    // asks: `clockwise` 90, 180 or 270 degrees, as a phone records portrait
    // clips. Stored 320x240, so upright it is 240x320 after a quarter turn.
    QString turned(int clockwise) const { return path(qPrintable(QStringLiteral("turned%1.mp4").arg(clockwise))); }

    // Inputs a player must refuse quietly.
    QString missing() const { return path("missing.mpg"); }
    QString textFile() const { return path("notes.mpg"); }
    QString randomBytes() const { return path("noise.mpg"); }
    QString truncated() const { return path("truncated.mpg"); }
    QString undecodable() const { return path("undecodable.avi"); }
    QString audioOnly() const { return path("sound.mpg"); }
    QString stillPicture() const { return path("still.mpg"); }
    QString playlist() const { return path("list.mpg"); }
    QString pipe() const { return path("pipe.mpg"); }
    QString directory() const { return path("folder.mpg"); }

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    bool ffmpeg(const QStringList &arguments);
    bool makeTurned(int clockwise);
    // The turn a file's display matrix asks for, in degrees clockwise, as ffprobe reads it.
    int probedTurn(const QString &file);

    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
};

// True when `colour` is within `tolerance` of `expected` in each channel.
bool near(QColor colour, QColor expected, int tolerance = 40);
// True when every pixel of `image` is black or nearly so.
bool allBlack(const QImage &image);
// Threads of this process, and its child processes.
int threadCount();
int childProcessCount();
