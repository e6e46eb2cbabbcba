// Carries out a player action through a session.
#pragma once

#include "NamedActions.h"
#include "PlayerSession.h"

// The player only toggles mute; on and off read the state first and toggle only when it
// differs. A volume step reads the volume first too.
void SendAction(PlayerSession& session, const PlayerAction& action);
