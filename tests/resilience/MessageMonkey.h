// Another program on the same desktop sending and posting random messages to the panel's
// dialog and to each of its controls, from a thread of its own: commands with random ids and
// notification codes, scroll notifications from any source, timer events (the refresh
// timer's id among them), texts, copy-data records, and the list, slider, spin and edit
// messages with random arguments. Three ways of delivery: a send that waits (with a time
// limit), a post, and a send that does not wait (SendNotifyMessage), which the panel takes in
// even while it waits inside a send of its own.
//
// Left out: the dialog's own OK and Cancel commands, which close it as a Cancel button would,
// and messages whose arguments are addresses that the control reads or writes (UDM_SETACCEL,
// TBM_GETTHUMBRECT, EM_GETSEL, UDM_GETPOS32 and the like): with random ones any program can
// make any window write to random places of its own memory.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Random.h"

class MessageMonkey {
public:
    explicit MessageMonkey(uint64_t seed);
    ~MessageMonkey();
    MessageMonkey(const MessageMonkey&) = delete;
    MessageMonkey& operator=(const MessageMonkey&) = delete;

    // The panel to aim at from now on; null pauses.
    void Aim(HWND dialog) { m_dialog = dialog; }
    // Allows `count` more messages.
    void Grant(long count);
    // Granted and not yet sent.
    long Outstanding() const { return m_granted - m_done; }
    // Waits until every message granted so far has reached a panel, for as long as messages
    // keep getting through: false once none has for `stallMs`.
    bool Drain(DWORD stallMs);

    struct Figures {
        long sent = 0;     // sends that waited, answered or not (the panel may be busy)
        long posted = 0;   // posts the queue took
        long notified = 0; // sends that did not wait
        long refreshTimer = 0;
        long records = 0;
    };
    Figures Read() const;
    // The messages sent between two moments (NowMs), one line each, for the report.
    std::string SentBetween(double fromMs, double toMs) const;
    // The `count` messages that took longest to deliver, one line each, timed from `fromMs`.
    std::string Slowest(size_t count, double fromMs) const;

private:
    struct Message {
        HWND target;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool carriesPointer; // can only be sent, and only with a wait
    };
    void Run();
    bool SendOne(HWND dialog);
    Message Pick(HWND dialog, HWND control);
    Message Command(HWND dialog);
    Message Scroll(HWND dialog, HWND control);
    Message ForControl(HWND control);
    Message SetText(HWND target);
    Message CopyData(HWND dialog);
    HWND AnySource(HWND dialog, HWND control);
    LPARAM AnyNumber();
    const char* AnyText();

    Random m_random;
    std::atomic<HWND> m_dialog{nullptr};
    // A window of this thread, which handles what the panel sends it (a spin whose buddy it
    // became writes its text there), and the handle of a window that no longer exists.
    HWND m_foreign = nullptr;
    HWND m_destroyed = nullptr;
    std::string m_text;
    std::string m_payload;
    COPYDATASTRUCT m_record{};

    std::atomic<long> m_granted{0};
    std::atomic<long> m_done{0};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    Figures m_figures;
    struct Sent {
        double atMs;
        double tookMs;
        UINT message;
        WPARAM wParam;
        char target; // D dialog, C combo box, S slider, U spin, E edit, B button
        char how;    // s sent, p posted, n sent without waiting
    };
    static std::string Describe(const Sent& sent, double fromMs);
    std::vector<Sent> m_log;
    std::thread m_thread;
};
