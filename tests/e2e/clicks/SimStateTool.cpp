// sim-state: prints one field of the running simulator's state, for the click
// test script, which drives the panel from Linux and cannot send a Windows
// message itself.
//   sim-state.exe FIELD   FIELD is a SIM_STATE_ number; prints the value
// Exits 1 when no simulator answers.
#include "QuaveraProtocol.h"
#include "SimTestMessages.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT ANSWER_TIMEOUT_MS = 5000;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sim-state FIELD\n");
        return 2;
    }
    HWND player = FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE);
    DWORD_PTR value = 0;
    if (player == nullptr ||
        !SendMessageTimeoutA(player, WM_SIM_STATE, std::strtoul(argv[1], nullptr, 10), 0,
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, ANSWER_TIMEOUT_MS, &value))
        return 1;
    std::printf("%lld\n", static_cast<long long>(static_cast<LRESULT>(value)));
    return 0;
}
