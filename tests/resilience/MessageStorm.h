// A seeded storm of the messages any program on the desktop can send the panel's dialog:
// commands with random ids, codes and sources, scroll notifications with random codes from the
// real control, a foreign window, a dead window or none, timer ticks with random ids, and
// records of the six kinds with random bytes. Replaying a seed replays the storm.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

#include "Random.h"

struct StormFigures {
    long commands = 0;
    long scrolls = 0;
    long timers = 0;
    long records = 0;
    long posted = 0;
    long notAnswered = 0; // sent messages the panel did not answer in time
};

class MessageStorm {
public:
    // Ids the storm never names in a command, because they end the panel or the player or
    // start a program: OK, Cancel, "Close Quavera" and "Run Quavera".
    static const std::vector<int>& SparedIds();

    // `tickTimerId` is the panel's refresh timer, which the storm names now and then. Uses the
    // calling thread for its own windows; send from that thread only.
    MessageStorm(uint64_t seed, HWND dialog, UINT_PTR tickTimerId,
                 std::vector<int> spared = SparedIds());
    ~MessageStorm();
    MessageStorm(const MessageStorm&) = delete;
    MessageStorm& operator=(const MessageStorm&) = delete;

    void Send(long count);
    void SendOne();
    const StormFigures& Figures() const { return m_figures; }
    std::string Describe() const;

private:
    void Command();
    void Scroll();
    void Timer();
    void Record();
    int PickCommandId();
    HWND PickSource(HWND control);
    void Deliver(UINT message, WPARAM wParam, LPARAM lParam);

    Random m_random;
    HWND m_dialog;
    UINT_PTR m_tickTimerId;
    std::vector<int> m_spared;
    std::vector<int> m_controlIds;
    HWND m_foreign;
    HWND m_dead;
    StormFigures m_figures;
};
