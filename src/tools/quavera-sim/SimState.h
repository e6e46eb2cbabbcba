// Answers to the private WM_SIM_STATE test message.
#pragma once

#include "PlayerModel.h"

#include <windows.h>

struct SimCounters {
    int commands = 0;
    int refused = 0;
    int queries = 0;
    int unknown = 0;
};

// The value of a SIM_STATE_ field, or SIM_STATE_UNKNOWN for a field that does not exist.
LRESULT ReadSimState(WPARAM field, const PlayerModel& model, HWND mainWindow,
                     const SimCounters& counters);
