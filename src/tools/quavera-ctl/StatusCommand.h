// `status`: once, or following the player until stopped; to standard output or a file.
#pragma once

#include "CtlCommandLine.h"
#include "PlayerSession.h"

// The process's exit code.
int RunStatus(PlayerSession& session, const StatusRequest& request);
