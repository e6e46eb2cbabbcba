// The player's hidden remote-control window: answers queries, carries out
// commands and mode switches, and takes the private test messages.
#pragma once

#include "MessageLog.h"
#include "PlayerModel.h"
#include "SimState.h"

#include <windows.h>

#include <string>

class RemoteWindow {
public:
    RemoteWindow(PlayerModel& model, MessageLog& log, HWND mainWindow)
        : model_(model), log_(log), mainWindow_(mainWindow) {}
    RemoteWindow(const RemoteWindow&) = delete;
    RemoteWindow& operator=(const RemoteWindow&) = delete;

    bool Create(HINSTANCE instance);
    void Destroy();
    HWND Handle() const { return hwnd_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnQuery(WPARAM wParam, LPARAM lParam);
    void OnCommand(LPARAM lParam);
    void OnSetMode(WPARAM wParam);
    LRESULT OnState(WPARAM field);
    void OnHang(WPARAM milliseconds);
    // Bad input: ignored, logged and counted.
    void Refuse(const std::string& what);
    // Input outside the protocol: also counted as unknown.
    void Unknown(const std::string& what);

    PlayerModel& model_;
    MessageLog& log_;
    HWND mainWindow_;
    HWND hwnd_ = nullptr;
    SimCounters counters_;
};
