#pragma once

#include "support/clips.h"

#include <QImage>
#include <QString>

// The clips of the player's tests, made with ffmpeg's test sources, and the
// few checks on pictures and the process that those tests share.
class TestClips
{
public:
    TestClips();
    bool isValid() const { return m_ok; }
    QString error() const { return m_error; }

    // 1 s of a solid colour at 320x240, 25 frames a second.
    QString mpegRed() const { return path("red.mpg"); }   // MPEG-1 with MP2 sound
    QString aviGreen() const { return path("green.avi"); } // AVI, MPEG-4 part 2
    QString wmvBlue() const { return path("blue.wmv"); }   // ASF, WMV 8
    // 0.5 s of moving test pattern with sound, for ends of clips.
    QString shortClip() const { return path("short.mpg"); }
    // 320x120 yellow, for the picture's aspect inside a window.
    QString wideYellow() const { return path("wide.mpg"); }
    // Red over blue once turned `clockwise` 90, 180 or 270 degrees as the
    // file asks (testkit::Clips::turned).
    QString turned(int clockwise) const { return m_clips.path(turnedName(clockwise)); }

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
    QString path(const char *name) const { return m_clips.path(QString::fromLatin1(name)); }
    static QString turnedName(int clockwise) { return QStringLiteral("turned%1.mp4").arg(clockwise); }

    testkit::Clips m_clips;
    bool m_ok = false;
    QString m_error;
};

// True when every pixel of `image` is black or nearly so.
bool allBlack(const QImage &image);
// Threads of this process, and its child processes.
int threadCount();
int childProcessCount();
