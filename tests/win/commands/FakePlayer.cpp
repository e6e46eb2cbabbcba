// Stands in for the player's program in the launch test: when started, it
// signals the semaphore the test named in the environment, then ends at once.
#include <windows.h>

#include "FakePlayerSignal.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char name[MAX_PATH] = "";
    if (!GetEnvironmentVariableA(FAKE_PLAYER_SIGNAL_VARIABLE, name, sizeof name))
        return 1;
    HANDLE started = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, name);
    if (!started)
        return 2;
    ReleaseSemaphore(started, 1, nullptr);
    CloseHandle(started);
    return 0;
}
