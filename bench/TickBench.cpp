// The wall time of one refresh tick against a player in another process, beside the floor
// measured in the same run: the same 13 queries and 4 records sent raw between the same two
// processes, received by a bare window that does nothing with them.
#include <windows.h>

#include "ProgramPath.h"

#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "PlayerFacts.h"
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"

namespace {

// Starts the player's process and looks for its window every 50 ms, for about 20 seconds. Null
// means that the start failed or that no window appeared in time.
HWND StartPlayer(PROCESS_INFORMATION& process) {
    std::string program = ProgramPath("bench_player.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return nullptr;
    for (int waited = 0; waited < 20000; waited += 50) {
        if (HWND player = FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE))
            return player;
        Sleep(50);
    }
    return nullptr;
}

// TRUE tells the player that the record was taken; the data is neither read nor copied, so the
// floor holds only the cost of transport.
LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA)
        return TRUE;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateReceiver() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchRecordReceiver";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// The player sends its records while this thread waits inside SendMessageA. A waiting thread still
// takes messages sent from other threads, so ReceiverProc runs nested here and no message loop is
// needed.
void RawTick(HWND player, HWND receiver) {
    for (const PlayerFacts::RefreshQuery& q : PlayerFacts::kRefreshQueries)
        SendMessageA(player, WM_PLAYER_QUERY, q.carriesReplyWindow ? (WPARAM)receiver : 0, q.code);
}

} // namespace

int main() {
    PROCESS_INFORMATION process{};
    const HWND player = StartPlayer(process);
    if (!player) {
        fprintf(stderr, "bench player did not start\n");
        return 1;
    }
    CQuaveraControlDlg panel;
    if (!panel.Create()) {
        fprintf(stderr, "panel was not created\n");
        return 1;
    }
    // From here on a tick happens only when the loops below send WM_TIMER themselves.
    KillTimer(panel.GetSafeHwnd(), REFRESH_TIMER_ID);
    const HWND receiver = CreateReceiver();

    // Warm-up; the first tick also takes the list key and fetches the track list once.
    for (int i = 0; i < 50; ++i) {
        // Sent rather than posted, so the call returns only when the whole tick has been handled.
        SendMessageA(panel.GetSafeHwnd(), WM_TIMER, REFRESH_TIMER_ID, 0);
        RawTick(player, receiver);
    }
    const int kRounds = 15, kTicksPerRound = 200;
    std::vector<double> tick, floor;
    for (int round = 0; round < kRounds; ++round) {
        // Paints left by the previous work are handled before each timing, so neither side pays
        // for the other's.
        DrainMessages();
        // Turns milliseconds per round into microseconds per tick: a round of 30 ms gives 30 *
        // 1000 / 200 = 150 us.
        tick.push_back(MillisecondsFor([&] {
                           for (int i = 0; i < kTicksPerRound; ++i)
                               SendMessageA(panel.GetSafeHwnd(), WM_TIMER, REFRESH_TIMER_ID, 0);
                       }) *
                       1000.0 / kTicksPerRound);
        DrainMessages();
        floor.push_back(MillisecondsFor([&] {
                            for (int i = 0; i < kTicksPerRound; ++i)
                                RawTick(player, receiver);
                        }) *
                        1000.0 / kTicksPerRound);
    }
    const double tickUs = Median(tick), floorUs = Median(floor);
    printf("tick vs floor (player in another process, median of %d rounds of %d ticks)\n", kRounds,
           kTicksPerRound);
    printf("  one tick:            %8.1f us\n", tickUs);
    printf("  floor (13 queries + 4 records raw): %8.1f us\n", floorUs);
    printf("  ratio tick / floor:  %8.3f (goal <= 1.10)\n", tickUs / floorUs);

    panel.DestroyWindow();
    // This must be posted: the player's loop looks for WM_CLOSE among the messages it fetches, and
    // a sent one would go straight to the window procedure and leave the loop running.
    PostMessageA(player, WM_CLOSE, 0, 0);
    // Gives the player up to 10 seconds to end; closing the handles does not end it.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
