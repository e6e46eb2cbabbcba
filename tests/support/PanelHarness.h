// The real panel dialog, created modeless from its real template, whose refresh ticks the test
// sends itself; a fixture with a scripted player found at its start; and a recorder that counts
// every write to the panel's controls.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "MessageRecorder.h"
#include "QuaveraControlDlg.h"
#include "ScriptedPlayer.h"

class PanelUnderTest {
public:
    // Creates the panel; a player meant to be found at start must exist before. The refresh
    // timer is stopped: ticks come only from Tick().
    PanelUnderTest();
    ~PanelUnderTest();
    PanelUnderTest(const PanelUnderTest&) = delete;
    PanelUnderTest& operator=(const PanelUnderTest&) = delete;

    HWND hwnd() const { return m_dialog.GetSafeHwnd(); }
    CQuaveraControlDlg& dialog() { return m_dialog; }

    // A timer event through the dialog's real window procedure and event table.
    void Tick(UINT_PTR timerId = REFRESH_TIMER_ID) const;

    HWND Control(int id) const { return GetDlgItem(hwnd(), id); }
    std::string Text(int id) const;
    void ShowText(int id, const std::string& text) const; // as if the control already showed it
    int CurSel(int id) const;
    std::vector<std::string> Items(int id) const;
    long ItemData(int id, int index) const;
    int RangeMax() const;
    int Thumb() const;
    bool IsChecked(int id) const;
    bool IsEnabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }

private:
    CQuaveraControlDlg m_dialog;
};

// The queries of one tick with a player, in order (PlayerFacts::kRefreshQueries); `own` is the
// panel's window, which the queries that ask for a record carry.
MessageSequence OneTickQueries(WPARAM own);

// A panel that found a scripted player at its start; the player's log starts empty after it.
class PanelWithPlayer : public ::testing::Test {
protected:
    ScriptedPlayer player;
    PanelUnderTest panel;

    void SetUp() override {
        ASSERT_NE(panel.hwnd(), nullptr);
        player.ClearMessages();
    }
};

// One message that changes what a control shows.
struct ControlWrite {
    int controlId;
    UINT message;
    WPARAM wParam;
    std::string value; // the text for WM_SETTEXT, otherwise lParam in decimal
    bool operator==(const ControlWrite& o) const {
        return controlId == o.controlId && message == o.message && wParam == o.wParam &&
               value == o.value;
    }
};

std::string Describe(const std::vector<ControlWrite>& writes);

// Records the writes that reach every control of the panel, in order, with a message recorder
// on each.
class ControlWriteRecorder {
public:
    explicit ControlWriteRecorder(HWND dialog);
    ControlWriteRecorder(const ControlWriteRecorder&) = delete;
    ControlWriteRecorder& operator=(const ControlWriteRecorder&) = delete;

    const std::vector<ControlWrite>& Writes() const { return m_writes; }
    void Clear() { m_writes.clear(); }

private:
    static BOOL CALLBACK Watch(HWND control, LPARAM self);

    std::vector<std::unique_ptr<MessageRecorder>> m_recorders;
    std::vector<ControlWrite> m_writes;
};
