// The end of the user's session, and Restart Manager's closing of the companion before an
// update replaces its files (WM_ENDSESSION with ENDSESSION_CLOSEAPP): the companion agrees,
// goes at once, and asks to be started again afterwards.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Asks Restart Manager to start the companion again, with ARGUMENTS, once an update that closed
// it is done; not after a crash, a hang or a restart of Windows (the Run value covers log on).
void RegisterRestartAfterUpdate(const std::wstring& arguments);

// The answer to MESSAGE when it is about the session's end, else nothing. When the session
// ends, WINDOW is destroyed before the answer, which ends the companion's message loop.
std::optional<LRESULT> AnswerSessionEnd(HWND window, UINT message, WPARAM wParam);
