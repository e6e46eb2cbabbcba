// What the companion says to its user, in a message box of its own.
#pragma once

#include <string>
#include <vector>

// The window title the companion's messages carry.
extern const wchar_t kTrayNoteTitle[];

// The message says it and waits for OK, without holding up the caller: the icon and the
// hotkeys keep working meanwhile.
void ShowNoteAside(const std::wstring& text);

// Why the phone remote is off: the port (another program's, usually) or the key could not be had.
std::wstring RemoteFailedNote(unsigned short port, const std::string& reason);

// Why the keys that another program holds do nothing here, all in one message.
std::wstring TakenKeysNote(const std::vector<std::string>& names);
