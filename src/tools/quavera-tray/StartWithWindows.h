// "Start with Windows": the companion's value in the user's Run key, and Windows' own switch
// for it (the one Task Manager's "Startup apps" turns), which the installer never writes.
#pragma once

bool StartsWithWindows();
// False when the Run key could not be changed.
bool SetStartWithWindows(bool on);
