// Starts quavera-sim.exe as its own process and talks to its remote-control
// window the way a client does, plus the simulator's private test messages.
#pragma once

#include "ChildProcess.h"

#include <windows.h>

#include <string>

// What Query/State give back when the simulator did not answer in time.
constexpr LRESULT SIM_NO_ANSWER = -0x7FFFFFFFLL;
constexpr DWORD SIM_SEND_TIMEOUT_MS = 5000;

class SimDriver {
public:
    // Starts the simulator with the given arguments and waits for its remote window.
    bool Start(const std::wstring& arguments = L"--hidden");
    HWND Window() const { return window_; }
    ChildProcess& Process() { return process_; }

    LRESULT Query(int code, HWND reply = nullptr, DWORD timeoutMs = SIM_SEND_TIMEOUT_MS);
    LRESULT State(int field);
    bool Command(int code, int argument = 0);
    bool SetMode(int modeValue);
    bool PostHang(DWORD milliseconds);
    // Sends PC_CLOSE_PLAYER and waits for the process to end.
    bool Close();

    // The remote-control window of the given process, or null.
    static HWND FindRemoteWindow(DWORD processId);

private:
    bool Send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD timeoutMs);

    ChildProcess process_;
    HWND window_ = nullptr;
};
