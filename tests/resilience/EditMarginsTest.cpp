// Another program sets margins on the panel's text boxes. Margins that leave the text no room
// make Wine's edit control loop for good on the next text set into it (found by the monkey
// campaign: the panel froze in the title box's SetWindowText). Such margins are refused, so
// the panel goes on showing texts; margins that leave room still apply.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "PanelHarness.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

const int kTextBoxes[] = {IDC_STATUS, IDC_TRACK_NUMBER, IDC_TRACK_COUNT, IDC_VOLUME,
                          IDC_TIME,   IDC_TITLE,        IDC_FILENAME,    IDC_ARTIST};

struct Margins {
    const char* name;
    WPARAM which;
    LPARAM margins;
};

const Margins kNoRoom[] = {
    {"both huge", EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(63917, 6178)},
    {"left huge", EC_LEFTMARGIN, MAKELONG(30000, 0)},
    {"right huge", EC_RIGHTMARGIN, MAKELONG(0, 30000)},
};

// As another program would: from a thread of its own, while this one handles it.
void SendFromOtherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::atomic<bool> done{false};
    std::thread other([=, &done] {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result);
        done = true;
    });
    while (!done) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
    other.join();
}

TEST(EditMargins, MarginsThatLeaveNoRoomAreRefusedAndTextsStillShow) {
    ScriptedPlayer player;
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    for (const Margins& m : kNoRoom) {
        for (int id : kTextBoxes) {
            SendFromOtherThread(panel.Control(id), EM_SETMARGINS, m.which, m.margins);
            SetWindowTextA(panel.Control(id), "Salt Road");
            EXPECT_EQ(panel.Text(id), "Salt Road") << m.name << ", box " << id;
        }
    }
}

TEST(EditMargins, MarginsThatLeaveRoomApply) {
    ScriptedPlayer player;
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    for (int id : kTextBoxes) {
        SendFromOtherThread(panel.Control(id), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                            MAKELONG(3, 2));
        EXPECT_EQ(SendMessageA(panel.Control(id), EM_GETMARGINS, 0, 0), MAKELONG(3, 2))
            << "box " << id;
    }
}

} // namespace
