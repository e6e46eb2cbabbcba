// Talks to the simulated player as a second client would: its own queries and commands, the
// records it asks for (received by a hidden window of this process) and the simulator's
// private test messages.
#pragma once
#include <windows.h>
#include <string>

class SimDriver {
public:
    SimDriver();
    ~SimDriver();
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    void Attach(HWND sim) { m_sim = sim; }
    HWND Sim() const { return m_sim; }

    // A field of the simulator's state (WM_SIM_STATE), SIM_STATE_UNKNOWN when it does not answer.
    long State(int field) const;
    // The text the player sends on a prompting query (PQ_SEND_TITLE and the like); empty when
    // no record came.
    std::string Text(LPARAM prompt, ULONG_PTR kind) const;
    void Command(WORD code, int argument = 0) const;
    void SetMode(WPARAM mode) const;
    // The simulator stops answering for `ms`; posted, so this process does not wait with it.
    void Hang(DWORD ms) const;

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND m_sim = nullptr;
    HWND m_receiver = nullptr;
};
