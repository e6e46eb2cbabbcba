// A second floor for the command-line tool's benchmark: a console program that only creates the
// message-only window that any client needs for the player's records, then ends.
#include <windows.h>

int main() {
    const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    return window ? 0 : 1;
}
