// "Start with Windows": the companion's value in the user's Run key.
#pragma once

bool StartsWithWindows();
// False when the Run key could not be changed.
bool SetStartWithWindows(bool on);
