/*
 * Words the companion's messages and shows one in a box on a thread of its own.
 */
#include "TrayNotes.h"

#include "AnsiText.h"

#include <windows.h>

#include <thread>

const wchar_t kTrayNoteTitle[] = L"Quavera tray";

void ShowNoteAside(const std::wstring& text) {
    // The text is captured by copy because the caller's string may be gone while the box still
    // waits. The thread is detached, so nobody joins it.
    std::thread([text] {
        MessageBoxW(nullptr, text.c_str(), kTrayNoteTitle, MB_OK | MB_ICONINFORMATION);
    }).detach();
}

std::wstring TakenKeysNote(const std::vector<std::string>& names) {
    std::string list;
    // The comma goes before every name but the first: two names give "first, second".
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return L"Another program already holds " + Utf8ToWide(list) +
           L", so these hotkeys do nothing here; the others work.\n\nGive these actions other "
           L"keys in tray.ini, or end the program that holds them and turn Global hotkeys off "
           L"and on.";
}

std::wstring RemoteFailedNote(unsigned short port, const std::string& reason) {
    return L"The phone remote is off: it cannot listen on port " + std::to_wstring(port) + L" (" +
           Utf8ToWide(reason) +
           L").\n\nEnd the program that uses that port and choose the phone remote again in the "
           L"menu, or give it another port as port= in the [remote] section of tray.ini.";
}
