/*
 * Finds the "Warning" box on the current thread by polling from a thread timer, records its
 * contents once and then closes it. The timer callback has no context and reaches the watcher
 * through a global pointer, so one watcher can be active at a time. It works only while the thread
 * pumps messages, which the message box does itself.
 */
#include "WarningBoxWatcher.h"

namespace {

WarningBoxWatcher* g_watcher = nullptr;
constexpr UINT kCheckEveryMs = 20;
constexpr int kMostChecksBeforeClosing = 500; // a bound, so a missing condition cannot hang
constexpr int kMessageBoxTextId = 0xFFFF;

HWND FindWarningBoxOfThisThread() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            // A longer caption is cut to 15 characters, which still cannot equal "Warning".
            char caption[16] = {};
            ::GetWindowTextA(window, caption, sizeof caption);
            if (std::string(caption) != "Warning")
                return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

int CountVisibleButtons(HWND box) {
    int buttons = 0;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char windowClass[16] = {};
        ::GetClassNameA(child, windowClass, sizeof windowClass);
        if (::lstrcmpiA(windowClass, "Button") == 0 && ::IsWindowVisible(child))
            ++buttons;
    }
    return buttons;
}

} // namespace

WarningBoxWatcher::WarningBoxWatcher(std::function<bool()> closeWhen)
    : m_closeWhen(std::move(closeWhen)), m_timer(::SetTimer(nullptr, 0, kCheckEveryMs, &OnTimer)) {
    g_watcher = this;
}

WarningBoxWatcher::~WarningBoxWatcher() {
    ::KillTimer(nullptr, m_timer);
    g_watcher = nullptr;
}

void CALLBACK WarningBoxWatcher::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_watcher != nullptr)
        g_watcher->Look();
}

void WarningBoxWatcher::Look() {
    HWND box = FindWarningBoxOfThisThread();
    if (box == nullptr)
        return;
    // The contents are read at the first sighting only, while later ticks just test the condition.
    if (!m_box.seen)
        Inspect(box);
    // The condition is asked before the bound is counted, so a condition that holds on the last
    // check still counts as met. The bound is 500 checks of 20 ms, about 10 seconds.
    const bool asked = m_closeWhen();
    if (asked || ++m_waitedChecks >= kMostChecksBeforeClosing) {
        m_box.closedWhenAsked = asked;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
}

void WarningBoxWatcher::Inspect(HWND box) {
    m_box.seen = true;
    char text[256] = {};
    ::GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
    m_box.text = text;
    m_box.owner = ::GetWindow(box, GW_OWNER);
    m_box.visibleButtons = CountVisibleButtons(box);
}
