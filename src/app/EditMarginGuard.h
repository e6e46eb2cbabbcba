// Another program can send the panel's text boxes EM_SETMARGINS. Margins that leave the text
// no room make Wine's edit control loop for good on the next text set into it, and the panel
// would freeze. The panel never sets margins itself; such margins are refused, any others
// are applied.
#pragma once
#include <windows.h>

void GuardEditMargins(HWND edit);
