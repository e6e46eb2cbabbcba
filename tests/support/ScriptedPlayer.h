// A real window with the player's class and title whose procedure records
// every message, answers queries from a script and, like the real player,
// sends copy-data records to the reply window from inside the query's handler.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MessageSequence.h"

class ScriptedPlayer {
public:
    // On the calling thread, or on a thread of its own (needed to test a hung player).
    enum class Threading { SameThread, OwnThread };
    explicit ScriptedPlayer(Threading threading = Threading::SameThread);
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    HWND hwnd() const { return m_hwnd; }
    // Destroys the window now, as a player that closes.
    void Close();

    void SetAnswer(LPARAM code, LRESULT answer);
    // On the query `code`, sends a record of `kind` with `payload` to the reply window first.
    void SetRecord(LPARAM code, ULONG_PTR kind, const std::string& payload);
    // Runs before each query is answered, with the code and the reply window.
    void SetOnQuery(std::function<void(LPARAM code, HWND reply)> hook);
    // Every message then sleeps this long before it is handled.
    void SetHangMs(DWORD ms);

    MessageSequence Messages() const;
    void ClearMessages();

    // Sends a record to a window now, the way the player does.
    static LRESULT SendRecord(HWND to, ULONG_PTR kind, const std::string& payload,
                              HWND from = nullptr);

private:
    static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindowOnThisThread();

    HWND m_hwnd = nullptr;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    MessageSequence m_messages;
    std::map<LPARAM, LRESULT> m_answers;
    std::map<LPARAM, std::pair<ULONG_PTR, std::string>> m_records;
    std::function<void(LPARAM, HWND)> m_onQuery;
    DWORD m_hangMs = 0;
};
