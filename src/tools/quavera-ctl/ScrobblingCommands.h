// `listenbrainz sign-in`, `listenbrainz sign-out` and `listens status`: the same token file and
// tray.ini switches the tray uses, so a script does what the tray's dialog does.
#pragma once

#include <string>

// The token from standard input checked with the server, kept sealed for this user, and the
// service switched on; base: empty keeps tray.ini's (or the service's own).
int RunListenBrainzSignIn(const std::string& base);
int RunListenBrainzSignOut();
int RunListensStatus();
