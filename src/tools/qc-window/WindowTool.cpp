// qc-window: a small console helper for scripts that drive the demo and the
// click tests from Linux, where no Windows message can be sent directly.
//   qc-window.exe wait TITLE MS    exit 0 once a top-level window titled TITLE exists
//   qc-window.exe close TITLE      post WM_CLOSE to every top-level window titled TITLE
//   qc-window.exe rect TITLE [ID]  print "x y width height" in screen pixels of that
//                                  window, or of its child control with the ID
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD POLL_MS = 50;

struct TitleSearch {
    const char* title;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectByTitle(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<TitleSearch*>(lParam);
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    if (std::strcmp(text, search->title) == 0)
        search->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> WindowsTitled(const char* title) {
    TitleSearch search{title, {}};
    EnumWindows(CollectByTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Wait(const char* title, DWORD timeoutMs) {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    while (WindowsTitled(title).empty()) {
        if (GetTickCount64() >= end)
            return 1;
        Sleep(POLL_MS);
    }
    return 0;
}

int Close(const char* title) {
    std::vector<HWND> windows = WindowsTitled(title);
    for (HWND hwnd : windows)
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return windows.empty() ? 1 : 0;
}

int PrintRect(const char* title, const char* controlId) {
    std::vector<HWND> windows = WindowsTitled(title);
    if (windows.empty())
        return 1;
    HWND target = controlId ? GetDlgItem(windows[0], std::atoi(controlId)) : windows[0];
    RECT rect;
    if (target == nullptr || !GetWindowRect(target, &rect))
        return 1;
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "wait") == 0)
        return Wait(argv[2], static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        return Close(argv[2]);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "rect") == 0)
        return PrintRect(argv[2], argc == 4 ? argv[3] : nullptr);
    std::fprintf(stderr, "usage: qc-window wait TITLE MS | close TITLE | rect TITLE [ID]\n");
    return 2;
}
