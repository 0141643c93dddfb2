/*
 * Keeps the playlist position and the single-file flag, and turns each pick into a putFileName
 * call on the player. The playlist and the player are reached only through the function objects
 * given at construction. The Randomizer is held by reference, so it has to outlive this object.
 */
#include "screens/videochoice.h"

#include "platform/core/conversions.h"
#include "platform/core/randomizer.h"

#include <cmath>

VideoChoice::VideoChoice(Playlist playlist, Player player, Randomizer &random)
    : m_playlist(std::move(playlist))
    , m_player(std::move(player))
    , m_random(random)
{
}

void VideoChoice::setFlags(bool singleFile, const QString &storedVideoName)
{
    m_singleFile = singleFile;
    m_storedVideoName = storedVideoName;
}

void VideoChoice::firstPick(bool randomOrder)
{
    if (randomOrder)
        PickAtRandom();
    else
        PickNextInOrder();
}

void VideoChoice::putVideo(const QString &videoFileName)
{
    m_player.putFileName(videoFileName);
    // In playlist mode the stored name is replaced at once by the next entry in order.
    if (!m_singleFile && m_player.fileName() == m_storedVideoName)
        PickNextInOrder();
}

void VideoChoice::pickNext(bool randomOrder)
{
    firstPick(randomOrder);
}

bool VideoChoice::clipFailed(const QString &name)
{
    m_failed.insert(name);
    // An empty list always gives false, and a name that fails twice is counted only once.
    const int count = m_playlist.count();
    for (int i = 0; i < count; ++i) {
        if (!m_failed.contains(m_playlist.entry(i)))
            return true;
    }
    return false;
}

void VideoChoice::PickNextInOrder()
{
    const int count = m_playlist.count();
    // At the end of the list, and past it when the list was read again
    // shorter than before, playing starts over at the first entry.
    if (m_playlistIndex >= count)
        m_playlistIndex = 0;
    // Example: with a count of 3 and an index of 3, the index wraps to 0, entry 0 is put, and the
    // index becomes 1. With an empty list, entry 0 is asked for and gives "".
    m_player.putFileName(m_playlist.entry(m_playlistIndex));
    m_playlistIndex = rt::cint(double(m_playlistIndex) + 1);
}

void VideoChoice::PickAtRandom()
{
    m_random.randomize();
    const double r = m_random.rnd();
    const int count = m_playlist.count();
    const auto drawn = std::int16_t(std::floor(double(count) * r));
    // The entry put is the one at the index drawn on the previous pick. The new draw is stored for
    // the next pick and is used at once only when the stored index is out of range. Example: with
    // a count of 5, an index of 2 and a draw of 4, entry 2 plays and 4 is stored.
    if (m_playlistIndex >= count)
        m_playlistIndex = drawn;
    m_player.putFileName(m_playlist.entry(m_playlistIndex));
    m_playlistIndex = drawn;
}
