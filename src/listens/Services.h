// The scrobbling services, each with its queue in the history.
#pragma once

#include <vector>

enum class Service { ListenBrainz, LastFm };

inline const std::vector<Service>& AllServices() {
    static const std::vector<Service> services = {Service::ListenBrainz, Service::LastFm};
    return services;
}

// Its lower-case name: "listenbrainz", "lastfm".
const char* ServiceName(Service service);
