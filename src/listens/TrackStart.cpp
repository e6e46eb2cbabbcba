/*
 * Compares each reading's track key with told_, the key last announced, and answers a Listen only
 * when a playing track differs from it. A stop or a missing player clears told_, so the same track
 * can be announced again.
 */
#include "TrackStart.h"

#include "QuaveraProtocol.h"

#include <algorithm>

namespace {

// The place in the list belongs to the key: the same file twice in a list is two tracks.
std::string TrackKey(const PlaySample& sample) {
    const TrackTexts& texts = sample.texts;
    if (texts.file.empty() && texts.title.empty() && texts.artist.empty())
        return "";
    return std::to_string(sample.listIndex) + '\n' + texts.file + '\n' + texts.title + '\n' +
           texts.artist;
}

} // namespace

std::optional<Listen> TrackStart::Take(const PlaySample& sample) {
    // Leaves told_ alone, so the track is not announced twice once the player answers again.
    if (sample.reach == SampleReach::Hung)
        return std::nullopt;
    if (sample.reach == SampleReach::Absent || sample.playState == PS_STOPPED) {
        told_.clear();
        return std::nullopt;
    }
    const std::string key = TrackKey(sample);
    if (sample.playState != PS_PLAYING || key.empty() || key == told_)
        return std::nullopt;
    told_ = key;
    Listen listen;
    listen.texts = sample.texts;
    listen.lengthMs = std::max(sample.lengthMs, 0);
    // Reckoned back from the position: wallMs 1000000 at positionMs 40000 gives second 960.
    listen.startedAt = (sample.wallMs - std::max(sample.positionMs, 0)) / 1000;
    return listen;
}
