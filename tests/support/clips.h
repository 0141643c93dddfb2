#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testkit {

// Clips made with ffmpeg's test sources, in a temporary folder of their own.
class Clips
{
public:
    Clips() = default;
    Clips(const Clips &) = delete;
    Clips &operator=(const Clips &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Why the last clip could not be made.
    QString error() const { return m_error; }

    // Runs ffmpeg with `arguments` (inputs, codecs, the output path); false
    // when it failed, with error() giving its message.
    bool ffmpeg(const QStringList &arguments);

    // A clip without sound from the lavfi source `lavfiVideo`, cut to
    // `seconds`: its path, or the empty text when it could not be made.
    QString make(const QString &name, const QString &lavfiVideo, double seconds,
                 const QString &codec = QStringLiteral("mpeg1video"));
    // `seconds` of one colour (an ffmpeg colour name), 25 frames a second.
    QString solid(const QString &name, const QString &colour, double seconds, QSize size = QSize(320, 240),
                  const QString &codec = QStringLiteral("mpeg1video"));
    // `seconds` of `first` and `second` by turns, each shown `eachSeconds`,
    // `first` from the start: a video seen playing on, not one stopped on a frame.
    QString byTurns(const QString &name, QColor first, QColor second, double eachSeconds, double seconds,
                    QSize size = QSize(320, 240));
    // 1 s of red over blue (each half the height) once turned as the file
    // asks: `clockwise` 90, 180 or 270 degrees, as a phone records portrait
    // clips. Stored 320x240, so upright it is 240x320 after a quarter turn.
    QString turned(const QString &name, int clockwise);

private:
    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace testkit
