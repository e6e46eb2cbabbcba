// Listens as Last.fm's track.scrobble and track.updateNowPlaying take them: batches of at most
// 50 in its array notation (artist[0], track[0], timestamp[0], ...), unsigned; a listen it
// would never take is told with the reason, to be kept marked rather than sent again and
// again. The file's path is never sent.
#pragma once

#include "LastFmForm.h"
#include "StoredListen.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kMaxScrobblesPerRequest = 50;

struct ScrobbleBatch {
    FormFields fields;             // method, sk and each scrobble's, not yet signed
    std::vector<std::int64_t> ids; // the listens it holds, in the order of their indices
};

struct ScrobbleRefusal {
    std::int64_t id = 0;
    std::string reason;
};

struct ScrobblePlan {
    std::vector<ScrobbleBatch> batches;
    std::vector<ScrobbleRefusal> refused;
};

// The waiting listens, oldest first, as batches for the user's session key.
ScrobblePlan PlanScrobbles(const std::vector<StoredListen>& waiting, const std::string& sessionKey);

// The notice of a track that starts.
FormFields NowPlayingFields(const Listen& listen, const std::string& sessionKey);

// Why Last.fm would never take the listen; empty when it would.
std::string LastFmRefusal(const Listen& listen);
