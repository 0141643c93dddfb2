#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;

// What the playlist file holds: a header line kept for writing back, and the
// full paths of the videos in play order.
struct PlaylistContents
{
    QString header;
    QStringList entries;

    bool operator==(const PlaylistContents &) const = default;
};

// The playlist file "quorlix10150.ini":
//
//   line 1      the header, kept whole
//   line 2      the number of entries N, written with a blank on each side (" 3 ")
//   N lines     one full path each
//
// Lines end in CR LF; paths are the bytes the file system uses for them.
// Bytes that are not UTF-8 are kept through reading and saving (see
// decodeFileName), so such a path still names its file.
class PlaylistFile
{
public:
    // The most entries a list can hold (its count is a 16-bit number).
    static constexpr int MaxEntries = 32767;

    static QString fileName() { return QStringLiteral("quorlix10150.ini"); }
    // The per-user file the editor reads and writes.
    static QString defaultPath();

    // Reads a playlist. Never fails: whatever cannot be read is left out, so
    // a missing or unreadable file gives an empty header and no entries.
    static PlaylistContents read(const QString &path);
    static PlaylistContents read(QIODevice &device);

    // N from the count line: its leading number, to the nearest integer
    // (halves to even); no number, or one outside -32768..32767, gives 0.
    static std::int16_t countFromLine(const QString &line);

    // An entry as read: blanks removed at both ends (blanks only, not tabs).
    static QString trimBlanks(const QString &text);

    // The file's bytes for a playlist.
    static QByteArray serialize(const PlaylistContents &contents);

    // Replaces the file atomically (a new file, then a rename), so that a
    // failed write leaves the previous playlist whole. On failure returns
    // false and, when `errorText` is given, why.
    static bool write(const QString &path, const PlaylistContents &contents, QString *errorText = nullptr);
};
