/*
 * Gives ListenBrainz its own name and any other value "lastfm".
 */
#include "Services.h"

const char* ServiceName(Service service) {
    return service == Service::ListenBrainz ? "listenbrainz" : "lastfm";
}
