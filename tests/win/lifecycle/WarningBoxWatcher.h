// Watches this thread for the panel's "Warning" message box while a dialog starts,
// notes what it shows and closes it once a condition holds.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

struct SeenWarningBox {
    bool seen = false;
    std::string text;
    HWND owner = nullptr;
    int visibleButtons = 0;
    bool closedWhenAsked = false; // false: closed only because the condition never held
};

class WarningBoxWatcher {
public:
    explicit WarningBoxWatcher(std::function<bool()> closeWhen = [] { return true; });
    ~WarningBoxWatcher();
    WarningBoxWatcher(const WarningBoxWatcher&) = delete;
    WarningBoxWatcher& operator=(const WarningBoxWatcher&) = delete;

    const SeenWarningBox& Box() const { return m_box; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Look();
    void Inspect(HWND box);

    std::function<bool()> m_closeWhen;
    UINT_PTR m_timer;
    int m_waitedChecks = 0;
    SeenWarningBox m_box;
};
