// The wall time of `quavera-ctl status` against the simulated player, beside the floors measured
// in the same run and started the same way under Wine: a bare console program that does
// nothing, and one that only creates a message-only window (what loading the window system
// costs any client of the player); and `quavera-ctl history --limit 50` on 100 000 listens
// against `status`.
#include <windows.h>

#include "ProgramPath.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchHistory.h"
#include "BenchTiming.h"
#include "QuaveraProtocol.h"
#include "Sqlite.h"

namespace {

// Starts the program with its output thrown away and gives its wall time until it has ended,
// or a negative time when it could not be started.
double RunToEnd(const std::string& commandLine, HANDLE nul) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process{};
    const double ms = MillisecondsFor([&] {
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &process))
            WaitForSingleObject(process.hProcess, INFINITE);
    });
    if (process.hProcess == nullptr)
        return -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

bool StartPlayer(const std::string& program, PROCESS_INFORMATION& process) {
    std::string line = "\"" + program + "\" --hidden";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    for (int waited = 0; waited < 20000; waited += 50) {
        if (FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE))
            return true;
        Sleep(50);
    }
    return false;
}

// A history of its own where the programs it starts look for one: APPDATA is theirs too.
bool MakeHistory(std::filesystem::path& root) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    root = std::filesystem::path(temp) / ("qc-ctl-bench-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(root / "QuaveraControl");
    SetEnvironmentVariableW(L"APPDATA", root.c_str());
    try {
        FillBenchHistory((root / "QuaveraControl" / "listens.sqlite3").u8string(),
                         static_cast<std::int64_t>(std::time(nullptr)));
    } catch (const SqlError& failure) {
        fprintf(stderr, "ctl_bench: %s\n", failure.what());
        return false;
    }
    return true;
}

} // namespace

int main() {
    const std::string ctl = "\"" + ProgramPath("quavera-ctl.exe") + "\" status";
    const std::string bare = "\"" + ProgramPath("bare_console.exe") + "\"";
    const std::string window = "\"" + ProgramPath("bare_window.exe") + "\"";
    const std::string history = "\"" + ProgramPath("quavera-ctl.exe") + "\" history --limit 50";
    std::filesystem::path historyRoot;
    if (!MakeHistory(historyRoot))
        return 1;
    PROCESS_INFORMATION player{};
    if (!StartPlayer(ProgramPath("quavera-sim.exe"), player)) {
        fprintf(stderr, "the simulated player did not start\n");
        return 1;
    }
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE nul =
        CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);

    // Warm-up: the first starts load Wine's libraries into the page cache.
    RunToEnd(ctl, nul);
    RunToEnd(bare, nul);
    RunToEnd(window, nul);
    RunToEnd(history, nul);
    const int kRounds = 15;
    std::vector<double> ctlMs, bareMs, windowMs, historyMs;
    for (int round = 0; round < kRounds; ++round) {
        ctlMs.push_back(RunToEnd(ctl, nul));
        bareMs.push_back(RunToEnd(bare, nul));
        windowMs.push_back(RunToEnd(window, nul));
        historyMs.push_back(RunToEnd(history, nul));
    }
    const double ctlMedian = Median(ctlMs), bareMedian = Median(bareMs);
    const double windowMedian = Median(windowMs), historyMedian = Median(historyMs);
    printf("quavera-ctl status vs bare console programs, each started by CreateProcess under "
           "Wine (median of %d runs)\n",
           kRounds);
    printf("  quavera-ctl status:                 %8.1f ms\n", ctlMedian);
    printf("  bare console program:               %8.1f ms\n", bareMedian);
    printf("  bare program with one window:       %8.1f ms\n", windowMedian);
    printf("  ratio ctl / bare:                   %8.2f\n", ctlMedian / bareMedian);
    printf("  ratio ctl / bare with one window:   %8.2f\n", ctlMedian / windowMedian);
    printf("quavera-ctl history --limit 50 on %d listens against status (median of %d runs)\n",
           kBenchListens, kRounds);
    printf("  quavera-ctl history --limit 50:     %8.1f ms (no goal)\n", historyMedian);
    printf("  ratio history / status:             %8.2f\n", historyMedian / ctlMedian);

    CloseHandle(nul);
    PostMessageA(FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE), WM_PLAYER_COMMAND, 0,
                 PC_CLOSE_PLAYER);
    if (WaitForSingleObject(player.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(player.hProcess, 1);
    CloseHandle(player.hThread);
    CloseHandle(player.hProcess);
    std::error_code ignored;
    std::filesystem::remove_all(historyRoot, ignored);
    return 0;
}
