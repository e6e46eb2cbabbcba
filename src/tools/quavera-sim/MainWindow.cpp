/*
 * Creates the simulator's window and keeps its two parts current in different ways: the state is
 * polled from the model on a timer, while log lines are pushed in through AddLogLine. Proc ties
 * the window to its object during creation and passes later messages to OnMessage. The model is
 * held by reference, so it must outlive the window. Destroying the window posts the quit message
 * that ends the thread's message loop.
 */
#include "MainWindow.h"

#include "StateText.h"

namespace {

const char MAIN_CLASS[] = "QuaveraSimMainWindow";
const char MAIN_TITLE[] = "Quavera Simulator";
constexpr int WIDTH = 440;
constexpr int HEIGHT = 420;
constexpr int MARGIN = 6;
constexpr int STATE_HEIGHT = 104;
constexpr UINT_PTR DISPLAY_TIMER_ID = 1;
constexpr UINT DISPLAY_TIMER_MS = 250;
constexpr LRESULT MAX_LOG_LINES = 500;

// The child starts with no size; Layout places it when WM_SIZE arrives.
HWND CreateChild(HWND parent, const char* className, DWORD style) {
    HWND child = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                 parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return child;
}

} // namespace

bool MainWindow::Create(HINSTANCE instance, bool show, const POINT* position) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    // A class background given as a system colour has to be the colour's index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = MAIN_CLASS;
    if (!RegisterClassA(&windowClass))
        return false;
    int x = position ? position->x : CW_USEDEFAULT;
    int y = position ? position->y : CW_USEDEFAULT;
    // Passing this as the last argument lets Proc pick the object up in WM_NCCREATE.
    hwnd_ = CreateWindowExA(0, MAIN_CLASS, MAIN_TITLE, WS_OVERLAPPEDWINDOW, x, y, WIDTH, HEIGHT,
                            nullptr, nullptr, instance, this);
    if (hwnd_ == nullptr)
        return false;
    // Shown without being activated, so the window in use keeps the focus. Without show the window
    // exists hidden and can still receive messages.
    if (show)
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    return true;
}

void MainWindow::Destroy() {
    // The window may already have been closed by the user, which leaves a handle to nothing.
    if (hwnd_ != nullptr && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void MainWindow::AddLogLine(const std::string& line) {
    // Lines that come before the list exists are dropped.
    if (logList_ == nullptr)
        return;
    // At 500 lines the oldest goes before the new one is added, so the list stays at 500.
    if (SendMessageA(logList_, LB_GETCOUNT, 0, 0) >= MAX_LOG_LINES)
        SendMessageA(logList_, LB_DELETESTRING, 0, 0);
    LRESULT index = SendMessageA(logList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // Scrolls the list so that the new line is in view.
    SendMessageA(logList_, LB_SETTOPINDEX, index, 0);
}

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Some messages arrive before WM_NCCREATE has stored the object; they get the default
    // handling.
    if (self == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // WM_CREATE runs before CreateWindowExA returns, and OnMessage already needs the handle then.
    if (self->hwnd_ == nullptr)
        self->hwnd_ = hwnd;
    return self->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateChildren();
        SetTimer(hwnd_, DISPLAY_TIMER_ID, DISPLAY_TIMER_MS, nullptr);
        // Fills in the text at once instead of waiting for the first tick.
        ShowState();
        return 0;
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TIMER:
        ShowState();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

void MainWindow::CreateChildren() {
    // SS_NOPREFIX shows an ampersand in the state as it is, not as an underline.
    stateText_ = CreateChild(hwnd_, "STATIC", SS_LEFT | SS_NOPREFIX);
    // LBS_NOINTEGRALHEIGHT keeps the exact height Layout gives, where a list would otherwise
    // shrink to whole lines.
    logList_ = CreateChild(hwnd_, "LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
}

void MainWindow::Layout(int width, int height) {
    int inner = width - 2 * MARGIN;
    MoveWindow(stateText_, MARGIN, MARGIN, inner, STATE_HEIGHT, TRUE);
    // A client area of 400 by 380 gives an inner width of 388, the state from 6 to 110, and the
    // log from 116 with a height of 258.
    int logTop = 2 * MARGIN + STATE_HEIGHT;
    MoveWindow(logList_, MARGIN, logTop, inner, height - logTop - MARGIN, TRUE);
}

// Rewrites the text only when it changed, so the window does not flicker.
void MainWindow::ShowState() {
    std::string state = DescribeState(model_);
    if (state == shownState_)
        return;
    shownState_ = state;
    SetWindowTextA(stateText_, state.c_str());
}
