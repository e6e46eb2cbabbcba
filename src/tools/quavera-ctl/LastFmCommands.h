// `lastfm sign-in` and `lastfm sign-out`: the same session file and tray.ini switch the tray
// uses, so a script or a user without the tray's menu can do the same.
#pragma once

#include "LastFmForm.h"

#include <string>

struct TraySettings;

// Signs in through the browser (openBrowser false: the page's address is only printed), waits
// until the user allowed it there or Ctrl+C, keeps the session sealed and switches Last.fm on.
int RunLastFmSignIn(bool openBrowser);
int RunLastFmSignOut();

// The credentials this program reaches Last.fm with: tray.ini's pair, else this build's.
LastFmApp ChosenApp(const TraySettings& settings);
// Where Last.fm is reached: its own API, or in a test build the stand-in's that
// QC_TEST_LASTFM_ROOT names.
std::string LastFmRoot();
