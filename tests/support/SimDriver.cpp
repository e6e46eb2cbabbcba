/*
 * Runs the simulator as a child process and turns each request into a message to window_, which
 * Start finds by class, title and process. Requests that need a reply go through Send, whose time
 * limit keeps a hung simulator from blocking the test. Text joins a query with catcher_, which
 * receives the record while the query is under way.
 */
#include "SimDriver.h"

#include "QuaveraProtocol.h"
#include "SimTestMessages.h"

bool SimDriver::Start(const std::wstring& arguments, DWORD timeoutMs) {
    // Cleared first, so a failed start does not leave the window of an earlier simulator behind.
    window_ = nullptr;
    if (!process_.Start(L"quavera-sim.exe", arguments))
        return false;
    window_ = WaitForProcessWindow(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE, process_.Handle(),
                                   timeoutMs);
    return window_ != nullptr;
}

bool SimDriver::Send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                     DWORD timeoutMs) const {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window_, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             timeoutMs, &answer))
        return false;
    // Written on success only; after a timeout the caller's variable keeps its value.
    result = static_cast<LRESULT>(answer);
    return true;
}

LRESULT SimDriver::Query(int code, HWND reply, DWORD timeoutMs) const {
    LRESULT answer = 0;
    // A separate value marks a failed send, because 0 can be a real answer.
    return Send(WM_PLAYER_QUERY, reinterpret_cast<WPARAM>(reply), code, answer, timeoutMs)
               ? answer
               : SIM_NO_ANSWER;
}

std::string SimDriver::Text(int prompt, ULONG_PTR kind) {
    // The player sends the record from inside the query's handling, so it has come when the
    // query returns.
    catcher_.Clear();
    Query(prompt, catcher_.Handle());
    const std::string* payload = catcher_.Last(kind);
    // Without a null, find gives npos and the whole payload is returned.
    return payload ? payload->substr(0, payload->find('\0')) : std::string();
}

LRESULT SimDriver::State(int field) const {
    LRESULT answer = 0;
    return Send(WM_SIM_STATE, field, 0, answer, SIM_SEND_TIMEOUT_MS) ? answer : SIM_NO_ANSWER;
}

bool SimDriver::Command(int code, int argument) const {
    LRESULT ignored = 0;
    // The code goes in the low 16 bits and the argument in the high ones: code 2 with argument 3
    // gives 0x00030002.
    return Send(WM_PLAYER_COMMAND, 0, MAKELONG(code, argument), ignored, SIM_SEND_TIMEOUT_MS);
}

bool SimDriver::SetMode(int modeValue) const {
    LRESULT ignored = 0;
    return Send(WM_PLAYER_SETMODE, modeValue, 0, ignored, SIM_SEND_TIMEOUT_MS);
}

bool SimDriver::PostHang(DWORD milliseconds) const {
    return PostMessageA(window_, WM_SIM_HANG, milliseconds, 0) != FALSE;
}

bool SimDriver::Close() {
    // If the command cannot be delivered, this returns false without waiting for the process.
    return Command(PC_CLOSE_PLAYER) && process_.WaitForExit(kWaitMs);
}
