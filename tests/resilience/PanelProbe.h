// Probes the panel from a thread of its own, whatever else the campaign is doing: a sent
// WM_NULL every few milliseconds, answered at once by a panel that handles its messages or
// waits in a send of its own, and late only while the panel's thread is busy or stuck.
// A late probe is noted with how loaded the machine was. (Wine's GetProcessTimes for another
// process shows a small part of what the panel's process uses, so it is not asked.)
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PanelProbe {
public:
    PanelProbe();
    ~PanelProbe();
    PanelProbe(const PanelProbe&) = delete;
    PanelProbe& operator=(const PanelProbe&) = delete;

    // The panel to probe from now on; null stops probing until the next one.
    void Watch(HWND dialog) { m_dialog = dialog; }

    struct Figures {
        long probes = 0;
        long unanswered = 0; // not answered within the probe's time limit by a panel still there
        double worstMs = 0;
        double worstSentAtMs = 0; // when the slowest probe was sent (NowMs)
        struct Late {
            double sentAtMs;
            double waitedMs;
            bool answered;
            std::string loadAverage; // the machine's, where the system shows it
        };
        long late = 0;
        std::vector<Late> kept; // the first kKeptLate of them, and every unanswered one
    };
    Figures Read() const;

    static constexpr DWORD kTimeLimitMs = 5000;
    static constexpr double kLateMs = 1000;
    static constexpr size_t kKeptLate = 20;

private:
    void Run();
    void Note(HWND dialog, double start, double ms, bool answered);

    std::atomic<HWND> m_dialog{nullptr};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    Figures m_figures;
    std::thread m_thread;
};
