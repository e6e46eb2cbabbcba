// `listens status`: one line per scrobbling service, its state and its queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ServiceStatus {
    std::string name;          // "listenbrainz", "lastfm"
    bool enabled = false;      // switched on in tray.ini
    bool signedIn = false;     // a secret of its is kept for this user
    std::string where;         // the server's API root; empty: not told
    std::int64_t waiting = -1; // -1: no history to count from
    std::int64_t rejected = 0; // listens the service will never take
    std::string unavailable;   // why it cannot be used at all (no API key); empty: it can
                               // (told only while it is switched on)
};

// "listenbrainz: on at https://api.listenbrainz.org/1, 3 waiting, 1 refused for good"
std::string RenderListensStatus(const std::vector<ServiceStatus>& services);
