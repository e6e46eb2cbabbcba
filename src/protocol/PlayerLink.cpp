#include "PlayerLink.h"
#include "QuaveraProtocol.h"

// kSendTimeoutMs = 200: a live player answers a query in well under a millisecond, and even
// one that is busy (building a record of a large list, or briefly held up by its own work)
// answers within tens of milliseconds, so 200 ms drops no live player. A player that stops
// answering costs at most one such wait per refresh tick (period 500 ms), so the panel keeps
// answering its user between ticks.

namespace {

// The handle whose last send was given up; sends to it answer 0 at once until the next lookup.
HWND g_givenUp = nullptr;
// Records received so far. The timeout also runs while the panel handles the records that the
// player sends during the wait (a large track list takes a while); such a player is alive.
unsigned g_recordsArrived = 0;
// Any program can send the panel records, so arriving records excuse only one timed-out send
// per lookup: a player too slow to wait for then costs at most two timeouts per tick.
bool g_timeoutExcused = false;
UINT g_sendTimeoutMs = PlayerLink::kSendTimeoutMs;
// Sends that wait for their answer right now, one inside the other.
int g_waiting = 0;
// Every wait takes in what other programs send the panel meanwhile, and a command among those
// waits again, taking in the next one: a pile of such messages would nest without end. The
// player's own exchange nests three waits (a tick's list-key query, the track-list or drive
// query of its record, the current-drive query of the drives record); other programs'
// messages may add a few levels, and a send deeper than this is not made.
constexpr int kDeepestWait = 8;

// Counts one waiting send for as long as it lasts, also when a fault in a handler that ran
// nested inside the wait unwinds past it.
class WaitingSend {
public:
    WaitingSend() { ++g_waiting; }
    ~WaitingSend() { --g_waiting; }
    WaitingSend(const WaitingSend&) = delete;
    WaitingSend& operator=(const WaitingSend&) = delete;
};

bool Wait(HWND player, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    WaitingSend waiting;
    // SMTO_NORMAL keeps the records that the player sends back flowing while we wait.
    return SendMessageTimeoutA(player, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                               g_sendTimeoutMs, &result) != 0;
}

LRESULT Send(HWND player, UINT message, WPARAM wParam, LPARAM lParam) {
    if (player == nullptr || player == g_givenUp || g_waiting >= kDeepestWait)
        return 0;
    const unsigned recordsBefore = g_recordsArrived;
    DWORD_PTR result = 0;
    if (!Wait(player, message, wParam, lParam, result)) {
        if (g_recordsArrived == recordsBefore || g_timeoutExcused)
            g_givenUp = player;
        g_timeoutExcused = true;
        return 0;
    }
    return (LRESULT)result;
}

} // namespace

namespace PlayerLink {

HWND Find() {
    g_givenUp = nullptr;
    g_timeoutExcused = false;
    return FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE);
}

long Query(HWND player, WPARAM replyWindow, LPARAM code) {
    return (long)Send(player, WM_PLAYER_QUERY, replyWindow, code);
}

void Command(HWND player, WORD code, int argument) {
    Send(player, WM_PLAYER_COMMAND, 0, (LPARAM)MAKELONG(code, (WORD)argument));
}

bool Waiting() {
    return g_waiting > 0;
}

void RecordArrived() {
    ++g_recordsArrived;
}

void SetMode(HWND player, WPARAM mode) {
    Send(player, WM_PLAYER_SETMODE, mode, 0);
}

bool GaveUp(HWND player) {
    return player != nullptr && player == g_givenUp;
}

void SetSendTimeout(UINT milliseconds) {
    g_sendTimeoutMs = milliseconds;
}

} // namespace PlayerLink
