// Reading what the player shows, each read through one session; texts in UTF-8.
#pragma once

#include "PlayerSession.h"
#include "PlayerStatus.h"

#include <string>
#include <vector>

PlayerStatus ReadStatus(PlayerSession& session);

// Only the version parts of the status.
void ReadVersion(PlayerSession& session, PlayerStatus& status);

// The display texts of the current list, in the player's order.
std::vector<std::string> ReadTrackTexts(PlayerSession& session);

std::vector<DriveEntry> ReadDrives(PlayerSession& session);
