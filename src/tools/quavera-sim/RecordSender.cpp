/*
 * Points a COPYDATASTRUCT at the local payload, which stays alive long enough because SendMessageA
 * returns only after the target has handled the message.
 */
#include "RecordSender.h"

bool SendRecord(HWND from, HWND to, ULONG_PTR kind, std::string payload) {
    if (to == nullptr || !IsWindow(to))
        return false;
    COPYDATASTRUCT record{};
    record.dwData = kind;
    record.cbData = static_cast<DWORD>(payload.size());
    record.lpData = payload.empty() ? nullptr : &payload[0];
    SendMessageA(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                 reinterpret_cast<LPARAM>(&record));
    return true;
}
