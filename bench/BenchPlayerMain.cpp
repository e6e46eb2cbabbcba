// The benchmark's player in a process of its own; ends when its window is closed.
#include "BenchPlayer.h"

int main() {
    if (!CreateBenchPlayerWindow())
        return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_CLOSE)
            break;
        DispatchMessageA(&msg);
    }
    return 0;
}
