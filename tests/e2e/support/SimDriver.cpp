/*
 * Start launches the simulator and waits until its remote window exists; the other calls send or
 * post to that window. Query, State, Command and SetMode share Send, which tells a missing answer
 * from an answer of 0: the first two turn it into SIM_NO_ANSWER, the other two into false.
 */
#include "SimDriver.h"

#include "Polling.h"
#include "QuaveraProtocol.h"
#include "SimTestMessages.h"
#include "TestBinaries.h"

bool SimDriver::Start(const std::wstring& arguments) {
    window_ = nullptr;
    if (!process_.Start(L"\"" + BinaryPath(L"quavera-sim.exe") + L"\" " + arguments))
        return false;
    DWORD id = process_.Id();
    return WaitUntil([&] {
        window_ = FindRemoteWindow(id);
        return window_ != nullptr;
    });
}

HWND SimDriver::FindRemoteWindow(DWORD processId) {
    HWND candidate = nullptr;
    // Passing the last candidate resumes the search behind it, so a window of another process with
    // the same class and title is passed over.
    while ((candidate = FindWindowExA(nullptr, candidate, PLAYER_WINDOW_CLASS,
                                      PLAYER_WINDOW_TITLE)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(candidate, &owner);
        if (owner == processId)
            return candidate;
    }
    return nullptr;
}

bool SimDriver::Send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD timeoutMs) {
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG can end the wait before timeoutMs when the window counts as hung; result is
    // then left as it was.
    if (!SendMessageTimeoutA(window_, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             timeoutMs, &answer))
        return false;
    result = static_cast<LRESULT>(answer);
    return true;
}

LRESULT SimDriver::Query(int code, HWND reply, DWORD timeoutMs) {
    LRESULT answer = 0;
    return Send(WM_PLAYER_QUERY, reinterpret_cast<WPARAM>(reply), code, answer, timeoutMs)
               ? answer
               : SIM_NO_ANSWER;
}

LRESULT SimDriver::State(int field) {
    LRESULT answer = 0;
    return Send(WM_SIM_STATE, field, 0, answer, SIM_SEND_TIMEOUT_MS) ? answer : SIM_NO_ANSWER;
}

bool SimDriver::Command(int code, int argument) {
    LRESULT ignored = 0;
    // The code goes in the low word and the argument in the high word, which leaves the argument
    // 16 bits. True means that the message was handled, whatever the reply.
    return Send(WM_PLAYER_COMMAND, 0, MAKELONG(code, argument), ignored, SIM_SEND_TIMEOUT_MS);
}

bool SimDriver::SetMode(int modeValue) {
    LRESULT ignored = 0;
    return Send(WM_PLAYER_SETMODE, modeValue, 0, ignored, SIM_SEND_TIMEOUT_MS);
}

bool SimDriver::PostHang(DWORD milliseconds) {
    // Posted so that the caller can go on while the simulator hangs.
    return PostMessageA(window_, WM_SIM_HANG, milliseconds, 0) != FALSE;
}

bool SimDriver::Close() {
    return Command(PC_CLOSE_PLAYER) && process_.WaitForExit(E2E_WAIT_MS);
}
