#pragma once

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

class Randomizer;

// What a playback screen plays: one video again and again, or the entries
// of the playlist in order or at random. Knows nothing of windows.
class VideoChoice
{
public:
    // The playlist as the screens see it (the editor's list).
    struct Playlist
    {
        std::function<int()> count;
        std::function<QString(int)> entry; // "" at or beyond the count
    };
    // The player's part in a pick.
    struct Player
    {
        std::function<void(const QString &)> putFileName;
        std::function<QString()> fileName;
    };

    VideoChoice(Playlist playlist, Player player, Randomizer &random);

    // Load, first steps: the single-file flag and the stored name ("VideoFile"
    // read with the bare default name) to compare with later.
    void setFlags(bool singleFile, const QString &storedVideoName);
    bool singleFile() const { return m_singleFile; }

    // Load: the first pick, made in single-file mode too.
    void firstPick(bool randomOrder);

    // Load: puts the video to play; in playlist mode, when the player's name
    // then equals the stored name, moves on to the next entry in order.
    void putVideo(const QString &videoFileName);

    // End of a clip in playlist mode: the next pick in the order now stored.
    void pickNext(bool randomOrder);

    // A clip that cannot be played: whether to go on to the next pick. Not
    // once every entry of the list has failed since a clip last played, so
    // a list with nothing playable is not tried again and again.
    bool clipFailed(const QString &name);
    // A clip plays: the failures before it no longer count.
    void clipPlays() { m_failed.clear(); }

    void PickNextInOrder();
    void PickAtRandom();

    std::int16_t playlistIndex() const { return m_playlistIndex; }

private:
    Playlist m_playlist;
    Player m_player;
    Randomizer &m_random;
    bool m_singleFile = true;
    QString m_storedVideoName;
    std::int16_t m_playlistIndex = 0;
    QSet<QString> m_failed;
};
