// A link to one player: the only code that looks up the player's remote-control window and
// sends to it. Every send is bounded: a player that stops answering costs at most one timeout
// per lookup cycle, and a send that fails or is given up answers 0, as a send to no window
// does. So is their nesting: a send made while eight others wait, one inside the other, is not
// made and answers 0. Each client owns its own link; a link belongs to the thread that uses it.
#pragma once
#include <windows.h>

class PlayerLink {
public:
    // How long one send may wait for the player unless the link is given another bound.
    static constexpr UINT kSendTimeoutMs = 200;

    explicit PlayerLink(UINT sendTimeoutMs = kSendTimeoutMs) : m_sendTimeoutMs(sendTimeoutMs) {}
    PlayerLink(const PlayerLink&) = delete;
    PlayerLink& operator=(const PlayerLink&) = delete;

    // The player's remote-control window, or null. Each lookup also forgets which window was
    // given up on, so a player that answers again is asked again.
    HWND Find();

    // Sends a query; the answer is the signed 32-bit result.
    long Query(HWND player, WPARAM replyWindow, LPARAM code);

    // Sends a command: code in the low word, the argument cut to its low 16 bits in the high
    // word.
    void Command(HWND player, WORD code, int argument);

    // Sends the file-or-disc mode switch.
    void SetMode(HWND player, WPARAM mode);

    // Tells the link that a record from the player has just arrived. A send that runs out of
    // time while records come in was kept waiting by the client's own handling of them, not by
    // a player that stopped answering, so it is not given up.
    void RecordArrived() { ++m_recordsArrived; }

    // True when a send to this player was given up since the last lookup: the player is hung.
    bool GaveUp(HWND player) const { return player != nullptr && player == m_givenUp; }

    // True while a send to the player waits for its answer. Whatever the client handles then
    // was sent to it by the player or by another program, nested inside that wait.
    bool Waiting() const { return m_waiting > 0; }

    UINT SendTimeout() const { return m_sendTimeoutMs; }

private:
    class WaitingSend;
    LRESULT Send(HWND player, UINT message, WPARAM wParam, LPARAM lParam);
    bool Wait(HWND player, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result);

    // The handle whose last send was given up; sends to it answer 0 at once until the next
    // lookup.
    HWND m_givenUp = nullptr;
    // Records received so far. The timeout also runs while the client handles the records that
    // the player sends during the wait (a large track list takes a while); such a player is
    // alive.
    unsigned m_recordsArrived = 0;
    // Any program can send the client records, so arriving records excuse only one timed-out
    // send per lookup: a player too slow to wait for then costs at most two timeouts per tick.
    bool m_timeoutExcused = false;
    UINT m_sendTimeoutMs;
    // Sends that wait for their answer right now, one inside the other.
    int m_waiting = 0;
};
