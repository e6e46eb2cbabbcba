#include "PlayerLink.h"
#include "QuaveraProtocol.h"

// kSendTimeoutMs = 200: a live player answers a query in well under a millisecond, and even
// one that is busy (building a record of a large list, or briefly held up by its own work)
// answers within tens of milliseconds, so 200 ms drops no live player. A player that stops
// answering costs at most one such wait per refresh tick (period 500 ms), so the panel keeps
// answering its user between ticks.

namespace {

// Every wait takes in what other programs send the client meanwhile, and a command among those
// waits again, taking in the next one: a pile of such messages would nest without end. The
// player's own exchange nests three waits (a tick's list-key query, the track-list or drive
// query of its record, the current-drive query of the drives record); other programs'
// messages may add a few levels, and a send deeper than this is not made.
constexpr int kDeepestWait = 8;

} // namespace

// Counts one waiting send for as long as it lasts, also when a fault in a handler that ran
// nested inside the wait unwinds past it.
class PlayerLink::WaitingSend {
public:
    explicit WaitingSend(int& waiting) : m_waiting(waiting) { ++m_waiting; }
    ~WaitingSend() { --m_waiting; }
    WaitingSend(const WaitingSend&) = delete;
    WaitingSend& operator=(const WaitingSend&) = delete;

private:
    int& m_waiting;
};

bool PlayerLink::Wait(HWND player, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    WaitingSend waiting(m_waiting);
    // SMTO_NORMAL keeps the records that the player sends back flowing while we wait.
    return SendMessageTimeoutA(player, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                               m_sendTimeoutMs, &result) != 0;
}

LRESULT PlayerLink::Send(HWND player, UINT message, WPARAM wParam, LPARAM lParam) {
    if (player == nullptr || player == m_givenUp || m_waiting >= kDeepestWait)
        return 0;
    const unsigned recordsBefore = m_recordsArrived;
    DWORD_PTR result = 0;
    if (!Wait(player, message, wParam, lParam, result)) {
        if (m_recordsArrived == recordsBefore || m_timeoutExcused)
            m_givenUp = player;
        m_timeoutExcused = true;
        return 0;
    }
    return (LRESULT)result;
}

HWND PlayerLink::Find() {
    m_givenUp = nullptr;
    m_timeoutExcused = false;
    return FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE);
}

long PlayerLink::Query(HWND player, WPARAM replyWindow, LPARAM code) {
    return (long)Send(player, WM_PLAYER_QUERY, replyWindow, code);
}

void PlayerLink::Command(HWND player, WORD code, int argument) {
    Send(player, WM_PLAYER_COMMAND, 0, (LPARAM)MAKELONG(code, (WORD)argument));
}

void PlayerLink::SetMode(HWND player, WPARAM mode) {
    Send(player, WM_PLAYER_SETMODE, mode, 0);
}
