/*
 * Runs the hidden window through which other programs control the simulator. Proc turns a window
 * handle back into its RemoteWindow, and OnMessage first advances the model's clock and then hands
 * the message to a handler by kind. Queries and commands are looked up in their tables, and input
 * that fits nothing there is counted and logged. The model and the log are held by reference, so
 * they must outlive the window.
 */
#include "RemoteWindow.h"

#include "PlayerCommands.h"
#include "PlayerQueries.h"
#include "QuaveraProtocol.h"
#include "SimTestMessages.h"
#include "TextFormat.h"

#include <climits>

namespace {

constexpr UINT_PTR CLOCK_TIMER_ID = 1;
constexpr UINT CLOCK_TIMER_MS = 100;

unsigned long long Bits(UINT_PTR value) {
    return value;
}
long long Signed(LONG_PTR value) {
    return value;
}

// A message in the ranges that programs define for themselves (WM_USER and WM_APP), which only
// another program can have meant for us. The system's messages lie below them, and it sends
// some of them from other threads too (WM_ACTIVATEAPP when another program is activated).
bool IsForeign(UINT message) {
    // Values from 0xC000 up are registered messages, which are logged but not counted as unknown.
    return message >= WM_USER && message < 0xC000;
}

} // namespace

bool RemoteWindow::Create(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = PLAYER_WINDOW_CLASS;
    if (!RegisterClassA(&windowClass))
        return false;
    // A top-level window that is never shown: clients find it by class and title.
    hwnd_ = CreateWindowExA(0, PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE, WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance, this);
    if (hwnd_ == nullptr)
        return false;
    // The timer keeps playback moving when no client sends anything.
    SetTimer(hwnd_, CLOCK_TIMER_ID, CLOCK_TIMER_MS, nullptr);
    return true;
}

void RemoteWindow::Destroy() {
    if (hwnd_ != nullptr && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
    // Cleared only after DestroyWindow, because the messages sent during the call still reach
    // OnMessage, which uses hwnd_.
    hwnd_ = nullptr;
}

LRESULT CALLBACK RemoteWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // WM_NCCREATE carries the pointer given to CreateWindowExA. Messages that arrive before it
        // find no pointer and get the default handling.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<RemoteWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // CreateWindowExA has not returned yet when the first messages come, but OnMessage already
    // needs the handle for DefWindowProcA.
    if (self->hwnd_ == nullptr)
        self->hwnd_ = hwnd;
    return self->OnMessage(message, wParam, lParam);
}

LRESULT RemoteWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Comes first so that queries report the position as of now and commands act on it.
    model_.Advance(GetTickCount64());
    switch (message) {
    case WM_PLAYER_QUERY:
        return OnQuery(wParam, lParam);
    case WM_PLAYER_COMMAND:
        OnCommand(lParam);
        return 0;
    case WM_PLAYER_SETMODE:
        OnSetMode(wParam);
        return 0;
    case WM_SIM_STATE:
        return OnState(wParam);
    case WM_SIM_HANG:
        OnHang(wParam);
        return 0;
    case WM_TIMER:
        return 0; // the clock moved on above
    case WM_CLOSE:
        log_.Report("WM_CLOSE: ending");
        PostQuitMessage(0);
        return 0;
    default:
        // The protocol's own messages are caught by the cases above, so what is left in this range
        // is foreign.
        if (IsForeign(message))
            Unknown(Format("message 0x%04x from another program: not the protocol's, ignored",
                           message));
        log_.Write(Format("message 0x%04x wParam=0x%llx lParam=0x%llx", message, Bits(wParam),
                          Bits(lParam)));
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

LRESULT RemoteWindow::OnQuery(WPARAM wParam, LPARAM lParam) {
    ++counters_.queries;
    // Tested at full width before the cast, since on 64-bit Windows 0x100000001 would otherwise be
    // taken for query 1.
    const PlayerQuery* query = (lParam >= INT_MIN && lParam <= INT_MAX)
                                   ? FindPlayerQuery(static_cast<int>(lParam))
                                   : nullptr;
    if (query == nullptr) {
        Unknown(
            Format("query %lld unknown (wParam=0x%llx), ignored", Signed(lParam), Bits(wParam)));
        return 0;
    }
    QueryContext context{model_, hwnd_, reinterpret_cast<HWND>(wParam)};
    LRESULT answer = query->answer(context);
    log_.Write(std::string("query ") + query->name +
               Format(" wParam=0x%llx -> %lld", Bits(wParam), Signed(answer)));
    return answer;
}

void RemoteWindow::OnCommand(LPARAM lParam) {
    ++counters_.commands;
    // One 32-bit value holds both parts: 0x00050003 means command 3 with argument 5. Both lie in
    // 0..65535, so an argument is not negative here.
    int code = LOWORD(lParam);
    int argument = HIWORD(lParam);
    const PlayerCommand* command = FindPlayerCommand(code);
    if (command == nullptr) {
        Unknown(Format("command %d (argument %d) unknown, ignored", code, argument));
        return;
    }
    std::string line = std::string("command ") + command->name + Format(" %d", argument);
    if (command->run(CommandContext{model_, mainWindow_}, argument))
        log_.Report(line);
    else
        Refuse(line + ": refused (argument out of range or nothing to act on)");
}

void RemoteWindow::OnSetMode(WPARAM wParam) {
    ++counters_.commands;
    int mediaMode = wParam == PM_FILE ? MEDIA_FILE : wParam == PM_DISC ? MEDIA_DISC : -1;
    std::string line = Format("set mode %llu", Bits(wParam));
    if (mediaMode >= 0 && model_.SetMediaMode(mediaMode))
        log_.Report(line + (mediaMode == MEDIA_FILE ? " (file)" : " (disc)"));
    else
        Unknown(line + ": unknown mode, ignored");
}

LRESULT RemoteWindow::OnState(WPARAM field) {
    LRESULT value = ReadSimState(field, model_, mainWindow_, counters_);
    log_.Write(Format("test state %llu -> %lld", Bits(field), Signed(value)));
    return value;
}

void RemoteWindow::OnHang(WPARAM milliseconds) {
    if (milliseconds > SIM_MAX_HANG_MS) {
        Refuse(Format("test hang %llu ms: too long, ignored", Bits(milliseconds)));
        return;
    }
    log_.Report(Format("test hang: not answering for %llu ms", Bits(milliseconds)));
    // Blocks the window's thread, so clients that send messages wait. The next message then
    // advances the clock over the whole pause in one step.
    Sleep(static_cast<DWORD>(milliseconds));
    log_.Report("test hang over");
}

// Goes on through Refuse, so an unknown input counts in both totals.
void RemoteWindow::Unknown(const std::string& what) {
    ++counters_.unknown;
    Refuse(what);
}

void RemoteWindow::Refuse(const std::string& what) {
    ++counters_.refused;
    log_.Report(what);
}
