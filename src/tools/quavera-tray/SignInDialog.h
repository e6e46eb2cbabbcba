// The companion's sign-in to ListenBrainz, a small modal dialog: the token pasted and the
// server's address, checked with the service on a worker thread while the dialog stays
// responsive ("Checking…"), then kept sealed as quavera-ctl keeps it, or the service's reason
// shown. The token is never shown, logged or kept anywhere but the sealed file.
#pragma once

#include <windows.h>

#include <string>

// True once a token was checked and kept; base is the address as the user gave it (empty for
// ListenBrainz itself), given as the current one on the way in.
bool SignInToListenBrainz(HWND owner, std::string& base);
