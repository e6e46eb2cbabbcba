/*
 * Talks to the simulator's window through messages and gathers its text answers in a message-only
 * window. A text query carries the receiver's handle; the answer comes back as WM_COPYDATA while
 * the query still waits, and is then picked out of a map by kind. That map is shared by all
 * drivers in the process, so queries must stay on the thread that created the receiver.
 */
#include "SimDriver.h"

#include <map>

#include "QuaveraProtocol.h"
#include "SimTestMessages.h"

namespace {

constexpr UINT kSendTimeoutMs = 3000;
const char* const kReceiverClass = "QcResilienceReceiver";

// The receiver keeps the last record of each kind; records arrive only while a query of this
// thread waits, so no lock is needed.
std::map<ULONG_PTR, std::string>& Received() {
    static std::map<ULONG_PTR, std::string> records;
    return records;
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* record = (const COPYDATASTRUCT*)lParam;
        // The sender's data is valid only during this message, so it is copied, by length, which
        // keeps embedded zeros.
        Received()[record->dwData].assign((const char*)record->lpData, record->cbData);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateReceiver() {
    // The class can be registered only once per process, so a static initializer does it for the
    // first driver and later ones reuse it.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = ReceiverProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kReceiverClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, kReceiverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

} // namespace

SimDriver::SimDriver() : m_receiver(CreateReceiver()) {}

SimDriver::~SimDriver() {
    DestroyWindow(m_receiver);
}

LRESULT SimDriver::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    // SMTO_NORMAL lets this thread receive sent messages while it waits; with SMTO_BLOCK the
    // record that answers Text could not get in. A timeout or failure yields SIM_STATE_UNKNOWN.
    if (!SendMessageTimeoutA(m_sim, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result))
        return SIM_STATE_UNKNOWN;
    return (LRESULT)result;
}

long SimDriver::State(int field) const {
    return (long)Send(WM_SIM_STATE, field, 0);
}

std::string SimDriver::Text(LPARAM prompt, ULONG_PTR kind) const {
    // Dropping the previous record first means that a query without an answer gives an empty
    // string, not the last text.
    Received().erase(kind);
    Send(WM_PLAYER_QUERY, (WPARAM)m_receiver, prompt);
    auto record = Received().find(kind);
    if (record == Received().end())
        return std::string();
    const std::string& payload = record->second;
    // Cuts at the first zero, so "one\0two\0\0" gives "one"; a payload without a zero is returned
    // whole.
    return payload.substr(0, payload.find('\0'));
}

void SimDriver::Command(WORD code, int argument) const {
    Send(WM_PLAYER_COMMAND, 0, (LPARAM)MAKELONG(code, (WORD)argument));
}

void SimDriver::SetMode(WPARAM mode) const {
    Send(WM_PLAYER_SETMODE, mode, 0);
}

void SimDriver::Hang(DWORD ms) const {
    // Posted, not sent, so the caller goes on at once and does not wait for the simulator to
    // handle it.
    PostMessageA(m_sim, WM_SIM_HANG, ms, 0);
}
