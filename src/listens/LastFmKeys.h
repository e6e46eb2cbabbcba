// Which application credentials Last.fm is reached with: the publisher's from this build
// (QC_LASTFM_KEY and QC_LASTFM_SECRET when it was configured), or the pair a user put in
// tray.ini's [lastfm] section, which wins when both of its halves are there. Never in the
// source: a build without them says why Last.fm is unavailable.
#pragma once

#include "LastFmForm.h"

#include <string>

// The pair this build was made with; empty halves when none.
LastFmApp BuildLastFmApp();

// The settings' pair when whole, else the build's.
LastFmApp ChosenLastFmApp(const LastFmApp& fromSettings, const LastFmApp& fromBuild);

// Why Last.fm cannot be used with that pair, as the user is told; empty when it can.
std::string LastFmUnavailable(const LastFmApp& app);
