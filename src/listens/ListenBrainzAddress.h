// The API root of a ListenBrainz server from the base address a user pasted: with or without
// the trailing /1 and a final slash. https always; plain http only for a server on this
// computer or the local network, since the token travels in every request.
#pragma once

#include <string>

constexpr const char* kListenBrainzDefaultBase = "https://api.listenbrainz.org";

// root: "https://host[:port][/path]/1", scheme and host in lower case. False with the reason
// for an address that is no http(s) address, carries a user name, a query or a fragment, or
// is plain http to a host beyond the local network.
bool ListenBrainzApiRoot(const std::string& pasted, std::string& root, std::string& error);

// Whether a host (a name, an IPv4 address or a bracketed IPv6 one, lower case) is this
// computer or on the local network, by its form alone.
bool IsLocalNetworkHost(const std::string& host);
