// The tool's exit codes and the one-line messages that go with the failures.
#pragma once

#include "PlayerSession.h"

#include <string>

constexpr int kExitDone = 0;
constexpr int kExitNoPlayer = 1; // none running, or it did not answer in time; no cover
constexpr int kExitUsage = 2;
constexpr int kExitOutputFailed = 3;
constexpr int kExitNoHistory = 4; // none kept yet, or it could not be read
constexpr int kExitSignIn = 5;    // a sign-in or sign-out did not happen; nothing half done

// Says that the player is absent or hung (within timeoutMs, the bound of each send); gives
// kExitNoPlayer.
int ReportUnreachable(PlayerReach reach, unsigned timeoutMs);

// Says that the output (standard output when path is empty) could not be written.
void ReportOutputFailed(const std::string& path);
