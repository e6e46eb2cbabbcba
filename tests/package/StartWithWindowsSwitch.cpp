// The companion's "Start with Windows" from outside, through the companion's own code, for the
// installer check: whether it is on, and turning it off as its menu does.
//   start_with_windows.exe query|off
// Prints "on" or "off"; exits 0, or 1 when the switch failed, 2 on a wrong command line.
#include "StartWithWindows.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "query") != 0 && std::strcmp(argv[1], "off") != 0)) {
        std::printf("usage: start_with_windows.exe query|off\n");
        return 2;
    }
    if (std::strcmp(argv[1], "off") == 0 && !SetStartWithWindows(false))
        return 1;
    std::printf("%s\n", StartsWithWindows() ? "on" : "off");
    return 0;
}
