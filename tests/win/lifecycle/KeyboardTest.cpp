// Closing and moving around the running panel with the keyboard, through the dialog's
// own modal loop: Escape, Enter, the close button, the first focus and the tab order.
#include <gtest/gtest.h>
#include <algorithm>
#include "ModalScript.h"
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

// Everything the panel sent the player except the refresh cycle's questions.
std::vector<RecordedMessage> Commands(const ScriptedPlayer& player) {
    std::vector<RecordedMessage> commands;
    for (const RecordedMessage& m : player.Messages())
        if (m.message != WM_PLAYER_QUERY)
            commands.push_back(m);
    return commands;
}

struct KeyCase {
    const char* name;
    int focus;
    WORD key;
    bool panelStaysOpen;
    INT_PTR result; // how the dialog ended (after an Escape when it stayed open)
    std::vector<RecordedMessage> commands;
};

// Enter depends on the focus: in the volume edit it ends the panel with IDOK, while on the Stop
// button it presses that button and the panel stays open. An empty command list means the player
// must receive nothing but queries. The Stop row expects exactly one command with wParam 0 and
// ends with IDCANCEL, because the follow-up Escape closes it.
const KeyCase kKeyCases[] = {
    {"EscapeOnFileName", IDC_FILENAME, VK_ESCAPE, false, IDCANCEL, {}},
    {"EscapeOnTrackList", IDC_TRACKS, VK_ESCAPE, false, IDCANCEL, {}},
    {"EnterOnVolume", IDC_VOLUME, VK_RETURN, false, IDOK, {}},
    {"EnterOnStop",
     IDC_STOP,
     VK_RETURN,
     true,
     IDCANCEL,
     {{WM_PLAYER_COMMAND, 0, MAKELPARAM(PC_STOP, 0)}}},
};

class PanelKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PanelKey, ClosesThePanelOrPressesTheButton) {
    const KeyCase& c = GetParam();
    // The player has to exist before the panel starts: without one the panel opens its version
    // warning, which would stand in the way of the scripted steps.
    ScriptedPlayer player;
    CQuaveraControlDlg panel;
    bool openAfterKey = false;
    const INT_PTR result =
        RunModalScript(panel, {FocusControl(c.focus), PressKey(c.key), Note([&](HWND dialog) {
                                   // This step runs only if the key left the dialog open, since
                                   // the script timer skips its steps once the window is gone. The
                                   // flag therefore records the outcome, and the posted Escape
                                   // lets DoModal return in the rows that stay open.
                                   openAfterKey = true;
                                   ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
                                   (void)dialog;
                               })});
    EXPECT_EQ(openAfterKey, c.panelStaysOpen);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Commands(player), c.commands) << Describe(Commands(player));
    // DoModal has destroyed the window by now, so both the dialog object and its bound controls
    // must have let go of their handles.
    EXPECT_EQ(panel.GetSafeHwnd(), nullptr);
    EXPECT_EQ(panel.m_editVolume.GetSafeHwnd(), nullptr) << "controls stay bound after the end";
    EXPECT_TRUE(::IsWindow(player.hwnd())) << "the player keeps running";
}

INSTANTIATE_TEST_SUITE_P(Keys, PanelKey, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelClose, CloseButtonCancelsAndSendsNothing) {
    ScriptedPlayer player;
    CQuaveraControlDlg panel;
    const INT_PTR result = RunModalScript(
        panel, {Note([](HWND dialog) { ::PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); })});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(Commands(player).empty()) << Describe(Commands(player));
}

// Gives 0 when no window of this thread has the focus, which matches none of the expected
// controls.
int FocusedId() {
    return ::GetDlgCtrlID(::GetFocus());
}

struct TabCase {
    const char* name;
    int from;
    int to;
};

const TabCase kTabCases[] = {
    {"TrayRestoreToStatus", IDC_TRAY_RESTORE, IDC_STATUS},
    {"TrackListToDriveList", IDC_TRACKS, IDC_DRIVES},
    {"VolumeSkipsSpinToMute", IDC_VOLUME, IDC_MUTE},
    {"StatusWrapsToFileName", IDC_STATUS, IDC_FILENAME},
};

class PanelTab : public ::testing::TestWithParam<TabCase> {};

// The focus is noted three times: before the script touches it, after it is placed on the starting
// control, and after Tab. The middle note separates a failed placement from a wrong tab order. The
// closing Escape ends the modal loop.
TEST_P(PanelTab, MovesTheFocusToTheNextTabStop) {
    const TabCase& c = GetParam();
    ScriptedPlayer player;
    CQuaveraControlDlg panel;
    int focusedAtStart = 0, focusedBefore = 0, focusedAfter = 0;
    RunModalScript(panel, {Note([&](HWND) { focusedAtStart = FocusedId(); }), FocusControl(c.from),
                           Note([&](HWND) { focusedBefore = FocusedId(); }), PressKey(VK_TAB),
                           Note([&](HWND) { focusedAfter = FocusedId(); }), PressKey(VK_ESCAPE)});
    EXPECT_EQ(focusedAtStart, IDC_FILENAME);
    EXPECT_EQ(focusedBefore, c.from);
    EXPECT_EQ(focusedAfter, c.to);
}

INSTANTIATE_TEST_SUITE_P(Tab, PanelTab, ::testing::ValuesIn(kTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
