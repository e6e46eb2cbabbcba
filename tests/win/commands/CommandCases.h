// One row per control of the panel: the user's action on it, and the one
// message the player must receive for it.
#pragma once
#include <ostream>
#include <vector>

#include "PanelFixture.h"

enum class Sends {
    Once,                  // a click or a confirmed choice sends one message
    PerScrollNotification, // the spin and the slider send once for each notification
    Nothing,               // the run button asks the shell, not the player
};

struct CommandCase {
    const char* name;
    void (*act)(PanelFixture&);
    RecordedMessage expected;
    Sends sends;
    int notifier;                 // the control whose scroll notifications count
    bool (*shows)(PanelFixture&); // what the control shows after the action; null for push buttons
};

extern const std::vector<CommandCase> kCommandCases;

// Entries as the copy-data intake leaves them: three tracks; drives C, D, E
// carrying their letters, the list enabled as in disc mode.
void FillTracks(PanelFixture& f);
void FillDrives(PanelFixture& f);

std::ostream& operator<<(std::ostream& out, const CommandCase& c);
