// Every action other than `status`: commands, the mode switch, mute, the lists, the version and
// the launch.
#pragma once

#include "CtlCommandLine.h"
#include "PlayerSession.h"

// The process's exit code.
int RunPlayerAction(PlayerSession& session, const Invocation& invocation);

// Starts the player's program through the shell, as the panel's button does.
int LaunchPlayer();
