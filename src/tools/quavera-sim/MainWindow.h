// The simulator's visible window: the player's state on top, the log of what
// it received below, so a person sees the panel drive it.
#pragma once

#include "PlayerModel.h"

#include <windows.h>

#include <string>

class MainWindow {
public:
    explicit MainWindow(const PlayerModel& model) : model_(model) {}
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool Create(HINSTANCE instance, bool show, const POINT* position);
    void Destroy();
    HWND Handle() const { return hwnd_; }
    void AddLogLine(const std::string& line);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateChildren();
    void Layout(int width, int height);
    void ShowState();

    const PlayerModel& model_;
    HWND hwnd_ = nullptr;
    HWND stateText_ = nullptr;
    HWND logList_ = nullptr;
    std::string shownState_;
};
