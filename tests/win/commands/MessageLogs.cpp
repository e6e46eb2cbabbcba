/*
 * Records window traffic on the test's thread through two hooks and one replaced dialog procedure.
 * Each observer starts watching in its constructor and stops in its destructor; in between, its
 * static callback adds to a log shared by the whole file, and the query methods return copies of
 * it. Constructing an observer empties the log of its kind, so a second one would wipe what the
 * first had gathered.
 */
#include "MessageLogs.h"

#include "QuaveraProtocol.h"

namespace {

// A message and the window it went to.
struct SentMessage {
    HWND hwnd;
    RecordedMessage message;
};

// Hooks carry no context: one log of each kind at a time, on the test's thread.
std::vector<SentMessage> g_sent;
std::vector<SentMessage> g_defaulted;
// The procedure that Record replaced: Record passes each message on to it, and the destructor puts
// it back.
WNDPROC g_previousDialogProc = nullptr;
std::vector<std::string> g_opened;

bool IsPlayerMessage(UINT message) {
    return message == WM_PLAYER_QUERY || message == WM_PLAYER_COMMAND ||
           message == WM_PLAYER_SETMODE;
}

} // namespace

bool IsScroll(UINT message) {
    return message == WM_VSCROLL || message == WM_HSCROLL;
}

// This kind of hook sees messages that are sent, before the window handles them; posted messages
// do not pass through it.
SentMessageLog::SentMessageLog()
    : m_hook(SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId())) {
    g_sent.clear();
}

SentMessageLog::~SentMessageLog() {
    UnhookWindowsHookEx(m_hook);
}

LRESULT CALLBACK SentMessageLog::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        g_sent.push_back({sent->hwnd, {sent->message, sent->wParam, sent->lParam}});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

MessageSequence SentMessageLog::ScrollsFrom(HWND window, HWND source) const {
    MessageSequence scrolls;
    // A control's scroll notification carries the control's handle in lParam, which tells two
    // controls of the same window apart.
    for (const SentMessage& m : g_sent)
        if (m.hwnd == window && IsScroll(m.message.message) && (HWND)m.message.lParam == source)
            scrolls.push_back(m.message);
    return scrolls;
}

MessageSequence SentMessageLog::PlayerMessages() const {
    MessageSequence found;
    for (const SentMessage& m : g_sent)
        if (IsPlayerMessage(m.message.message))
            found.push_back(m.message);
    return found;
}

void SentMessageLog::Clear() {
    g_sent.clear();
}

DefaultProcessingLog::DefaultProcessingLog(HWND dialog) : m_dialog(dialog) {
    g_defaulted.clear();
    g_previousDialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&Record)));
}

DefaultProcessingLog::~DefaultProcessingLog() {
    // The dialog may have been destroyed before this object, and then there is nothing to restore.
    if (IsWindow(m_dialog))
        SetWindowLongPtrA(m_dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(g_previousDialogProc));
}

INT_PTR CALLBACK DefaultProcessingLog::Record(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    g_defaulted.push_back({dialog, {message, wParam, lParam}});
    // The old procedure still decides the result, so recording does not change how the dialog
    // behaves.
    return CallWindowProcA(g_previousDialogProc, dialog, message, wParam, lParam);
}

MessageSequence DefaultProcessingLog::Scrolls() const {
    MessageSequence scrolls;
    for (const SentMessage& m : g_defaulted)
        if (IsScroll(m.message.message))
            scrolls.push_back(m.message);
    return scrolls;
}

TopLevelWindowWatch::TopLevelWindowWatch()
    : m_hook(SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId())) {
    g_opened.clear();
}

TopLevelWindowWatch::~TopLevelWindowWatch() {
    UnhookWindowsHookEx(m_hook);
}

LRESULT CALLBACK TopLevelWindowWatch::Hook(int code, WPARAM wParam, LPARAM lParam) {
    // Comes before the window is created, so a non-zero return can still refuse it.
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        const bool topLevel = !(create->style & WS_CHILD) && create->hwndParent != HWND_MESSAGE;
        char className[64] = "";
        // Asks the window for its class, because the class field of the creation data may hold an
        // atom instead of text.
        GetClassNameA((HWND)wParam, className, sizeof className);
        if (topLevel) {
            g_opened.push_back(className);
            // #32770 is the system's class for dialog boxes, message boxes included. The name is
            // already logged when the box is refused.
            if (std::string(className) == "#32770")
                return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<std::string> TopLevelWindowWatch::Opened() const {
    return g_opened;
}
