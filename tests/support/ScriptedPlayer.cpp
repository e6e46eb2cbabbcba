/*
 * Stands in for the player with a window that answers from tables the test fills. WndProc leaves
 * messages below WM_APP to Windows and passes the rest to Handle, which logs them, copies what it
 * needs under m_mutex and acts after releasing it. The mutex matters with OwnThread, where the
 * window lives on m_thread while the test calls the setters from another. Close, which the
 * destructor also runs, ends the window and then that thread.
 */
#include "ScriptedPlayer.h"

#include <future>

#include "PlayerFacts.h"
#include "QuaveraProtocol.h"

namespace {

// The static initializer runs once per process, so several players share one registered class. Its
// procedure is the default one; each window gets WndProc after it is created.
const char* RegisterPlayerClass() {
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = PLAYER_WINDOW_CLASS;
        RegisterClassA(&wc);
        return PLAYER_WINDOW_CLASS;
    }();
    return name;
}

} // namespace

ScriptedPlayer::ScriptedPlayer(Threading threading) {
    // The minimum version unless a test says otherwise, so no warning box opens.
    m_answers[PQ_VERSION_MAJOR] = PlayerFacts::kMinimumVersion.major;
    m_answers[PQ_VERSION_MINOR] = PlayerFacts::kMinimumVersion.minor;
    m_answers[PQ_VERSION_BUILD] = PlayerFacts::kMinimumVersion.build;
    if (threading == Threading::SameThread) {
        CreateWindowOnThisThread();
        return;
    }
    std::promise<HWND> created;
    m_thread = std::thread([this, &created] {
        // A window's messages go to the thread that created it, so creation and the message loop
        // must share this thread.
        CreateWindowOnThisThread();
        created.set_value(m_hwnd);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    });
    // Without this wait the constructor could return while m_hwnd is still null.
    created.get_future().wait();
}

ScriptedPlayer::~ScriptedPlayer() {
    Close();
    if (m_thread.joinable())
        m_thread.join();
}

void ScriptedPlayer::CreateWindowOnThisThread() {
    m_hwnd = CreateWindowExA(0, RegisterPlayerClass(), PLAYER_WINDOW_TITLE, WS_OVERLAPPED, 0, 0, 10,
                             10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The object's address goes in before the procedure is swapped, since WndProc looks it up for
    // each message.
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, (LONG_PTR)this);
    SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)&ScriptedPlayer::WndProc);
}

void ScriptedPlayer::Close() {
    if (!m_hwnd)
        return;
    HWND hwnd = m_hwnd;
    // Cleared first, so a second Close, such as the destructor's, returns at once.
    m_hwnd = nullptr;
    if (m_thread.joinable()) {
        // A window can only be destroyed by its own thread; ending the loop follows.
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        // Returns once WndProc has posted the quit message and the loop has ended; a message still
        // sleeping under SetHangMs is finished first.
        m_thread.join();
    } else {
        DestroyWindow(hwnd);
    }
}

void ScriptedPlayer::SetAnswer(LPARAM code, LRESULT answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[code] = answer;
}

void ScriptedPlayer::SetRecord(LPARAM code, ULONG_PTR kind, const std::string& payload) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records[code] = {kind, payload};
}

void ScriptedPlayer::SetOnQuery(std::function<void(LPARAM, HWND)> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onQuery = std::move(hook);
}

void ScriptedPlayer::SetHangMs(DWORD ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hangMs = ms;
}

MessageSequence ScriptedPlayer::Messages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made under the lock, so the caller can read it while more messages arrive.
    return m_messages;
}

void ScriptedPlayer::ClearMessages() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
}

LRESULT ScriptedPlayer::SendRecord(HWND to, ULONG_PTR kind, const std::string& payload, HWND from) {
    COPYDATASTRUCT record{};
    record.dwData = kind;
    record.cbData = (DWORD)payload.size();
    // The payload is lent, not copied: SendMessageA returns after the receiver has handled it. An
    // empty one goes as a null pointer with size 0.
    record.lpData = payload.empty() ? nullptr : (void*)payload.data();
    return SendMessageA(to, WM_COPYDATA, (WPARAM)from, (LPARAM)&record);
}

LRESULT CALLBACK ScriptedPlayer::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = (ScriptedPlayer*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    if (message == WM_CLOSE) {
        DestroyWindow(hwnd);
        // Only a player with its own thread ends its loop here. On the test's thread a quit
        // message would end up in the test's own message handling.
        if (self && self->m_thread.joinable())
            PostQuitMessage(0);
        return 0;
    }
    if (!self || message < WM_APP)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT ScriptedPlayer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD hangMs;
    std::function<void(LPARAM, HWND)> onQuery;
    std::pair<ULONG_PTR, std::string> record;
    bool hasRecord = false;
    LRESULT answer = 0;
    {
        // The lock ends before the sleep, the hook and the send, because a hook that calls
        // SetAnswer or Messages would otherwise block on the same mutex. The answer is chosen here
        // too: if it is 1 and the hook sets 2, this query still returns 1.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Logged before the sleep, so a message the player is hanging on already shows in
        // Messages().
        m_messages.push_back({message, wParam, lParam});
        hangMs = m_hangMs;
        onQuery = m_onQuery;
        auto r = m_records.find(lParam);
        if (message == WM_PLAYER_QUERY && r != m_records.end()) {
            record = r->second;
            hasRecord = true;
        }
        auto a = m_answers.find(lParam);
        if (message == WM_PLAYER_QUERY && a != m_answers.end())
            answer = a->second;
    }
    if (hangMs)
        Sleep(hangMs);
    if (message != WM_PLAYER_QUERY)
        return 0;
    if (onQuery)
        onQuery(lParam, (HWND)wParam);
    // A query without a reply window gets its answer but no record. The record is sent before the
    // return, so it has arrived when the query does.
    if (hasRecord && wParam)
        SendRecord((HWND)wParam, record.first, record.second, m_hwnd);
    return answer;
}
