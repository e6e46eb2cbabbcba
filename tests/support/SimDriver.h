// Starts quavera-sim.exe as its own process and talks to its remote-control window the way
// another client does (queries, the records they ask for, commands, modes), plus the
// simulator's private test messages.
#pragma once

#include "ChildProcess.h"
#include "RecordCatcher.h"
#include "Waiting.h"

#include <windows.h>

#include <string>

// What Query/State give back when the simulator did not answer in time.
constexpr LRESULT SIM_NO_ANSWER = -0x7FFFFFFFLL;
constexpr DWORD SIM_SEND_TIMEOUT_MS = 5000;

class SimDriver {
public:
    // Starts the simulator with the given arguments and waits for its remote window; a
    // simulator this driver started before is ended first.
    bool Start(const std::wstring& arguments = L"--hidden", DWORD timeoutMs = kWaitMs);
    HWND Window() const { return window_; }
    ChildProcess& Process() { return process_; }
    bool Running() const { return process_.Running(); }
    // Ends the simulator at once, as a player that crashes.
    void Kill() { process_.Kill(); }

    LRESULT Query(int code, HWND reply = nullptr, DWORD timeoutMs = SIM_SEND_TIMEOUT_MS) const;
    // The text the player sends on a prompting query (PQ_SEND_TITLE and the like), up to its
    // first null; empty when no record of that kind came.
    std::string Text(int prompt, ULONG_PTR kind);
    // A field of the simulator's state (WM_SIM_STATE).
    LRESULT State(int field) const;
    bool Command(int code, int argument = 0) const;
    bool SetMode(int modeValue) const;
    // The simulator stops answering for that long; posted, so this thread does not wait with it.
    bool PostHang(DWORD milliseconds) const;
    // Sends PC_CLOSE_PLAYER and waits for the process to end.
    bool Close();

private:
    bool Send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD timeoutMs) const;

    ChildProcess process_;
    HWND window_ = nullptr;
    RecordCatcher catcher_;
};
