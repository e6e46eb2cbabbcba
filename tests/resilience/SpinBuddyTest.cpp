// Another program gives the volume spin a window outside the panel as its buddy. The spin then
// wrote every volume into that window's title, the player's own among them (found by the
// monkey campaign: a window named "72" of the player's class, which neither the panel nor
// anyone else could find by its title any more). Wine takes a handle without its upper half
// as the window now at that place, so a small random number did it. The spin keeps a buddy
// of its own dialog; its position still reaches the volume edit.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "PanelHarness.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "Waiting.h"
#include "resource.h"

namespace {

const char kBystanderTitle[] = "Bystander";

HWND CreateBystander() {
    return CreateWindowExA(0, "STATIC", kBystanderTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

std::string TitleOf(HWND window) {
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

struct ForeignBuddyCase {
    const char* name;
    WPARAM (*handleOf)(HWND bystander);
};

const ForeignBuddyCase kCases[] = {
    {"WholeHandle", [](HWND bystander) { return (WPARAM)bystander; }},
    {"LowHalfOnly", [](HWND bystander) { return (WPARAM)LOWORD((DWORD_PTR)bystander); }},
};

class ForeignBuddy : public ::testing::TestWithParam<ForeignBuddyCase> {};

TEST_P(ForeignBuddy, IsRefusedAndTheVolumeStillReachesItsEdit) {
    ScriptedPlayer player;
    player.SetAnswer(PQ_VOLUME, 72);
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    const HWND bystander = CreateBystander();
    ASSERT_NE(bystander, nullptr);
    const HWND spin = panel.Control(IDC_VOLUME_SPIN);
    PostAndHandle(spin, UDM_SETBUDDY, GetParam().handleOf(bystander), 0);
    panel.Tick();
    EXPECT_EQ(TitleOf(bystander), kBystanderTitle);
    EXPECT_EQ((HWND)SendMessageA(spin, UDM_GETBUDDY, 0, 0), panel.Control(IDC_VOLUME));
    EXPECT_EQ(panel.Text(IDC_VOLUME), "72");
    DestroyWindow(bystander);
}

INSTANTIATE_TEST_SUITE_P(FromAnotherProgram, ForeignBuddy, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ForeignBuddyCase>& info) {
                             return info.param.name;
                         });

// A buddy of the panel's own stays the program's business: the spin takes it.
TEST(SpinBuddy, AnotherControlOfThePanelIsTaken) {
    ScriptedPlayer player;
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    const HWND spin = panel.Control(IDC_VOLUME_SPIN);
    PostAndHandle(spin, UDM_SETBUDDY, (WPARAM)panel.Control(IDC_TRACK_NUMBER), 0);
    EXPECT_EQ((HWND)SendMessageA(spin, UDM_GETBUDDY, 0, 0), panel.Control(IDC_TRACK_NUMBER));
}

} // namespace
