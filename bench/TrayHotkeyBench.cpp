// tray_hotkey_bench: how long quavera-tray takes from a hotkey to the player's command, while
// whatever the caller arranged (event clients of its phone remote, say) goes on. Each round
// posts WM_HOTKEY for next or previous to the companion's window, as the system does for a
// pressed hotkey, and waits until the simulator counts one more command.
//   tray_hotkey_bench.exe ROUNDS        prints the median and the worst in milliseconds
#include "BenchTiming.h"
#include "QuaveraProtocol.h"
#include "SimTestMessages.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The companion's hotkey identifiers are its actions' places in tray.ini, from 1.
constexpr WPARAM kNextHotkey = 2;
constexpr WPARAM kPreviousHotkey = 3;
constexpr DWORD kWaitMs = 5000;

LRESULT CommandCount(HWND sim) {
    DWORD_PTR count = 0;
    SendMessageTimeoutA(sim, WM_SIM_STATE, SIM_STATE_COMMAND_COUNT, 0, SMTO_NORMAL, kWaitMs,
                        &count);
    return (LRESULT)count;
}

// Milliseconds until the simulator took one more command; negative when it took none in time.
double OneRound(HWND tray, HWND sim, WPARAM hotkey) {
    const LRESULT before = CommandCount(sim);
    const ULONGLONG deadline = GetTickCount64() + kWaitMs;
    bool took = false;
    const double ms = MillisecondsFor([&] {
        PostMessageA(tray, WM_HOTKEY, hotkey, 0);
        while (!(took = CommandCount(sim) != before) && GetTickCount64() < deadline)
            ;
    });
    return took ? ms : -1;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const HWND tray = FindWindowA("QuaveraTrayWindow", nullptr);
    const HWND sim = FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE);
    if (!tray || !sim || rounds < 1) {
        std::fprintf(stderr, "tray_hotkey_bench: needs quavera-tray and quavera-sim running\n");
        return 2;
    }
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double ms = OneRound(tray, sim, i % 2 ? kPreviousHotkey : kNextHotkey);
        if (ms < 0) {
            std::fprintf(stderr, "tray_hotkey_bench: a hotkey sent no command\n");
            return 1;
        }
        times.push_back(ms);
    }
    std::printf("%.2f %.2f\n", Median(times), *std::max_element(times.begin(), times.end()));
    return 0;
}
