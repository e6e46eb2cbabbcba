// Another program sends the position slider ranges and tick frequencies that ask for tens of
// millions of tick marks. Wine's trackbar then worked for seconds, or wrote past what it could
// allocate and the panel crashed (found by the monkey campaign: a posted TBM_SETRANGEMIN).
// The slider keeps its marks within bound, every range still applies, and the panel's own
// longest range keeps its marks every 10 s.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <thread>

#include "PanelHarness.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "Waiting.h"
#include "Controls.h"
#include "resource.h"

namespace {

struct SliderMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct ManyTicsCase {
    const char* name;
    std::vector<SliderMessage> messages;
    LPARAM rangeMax; // what the slider then reports
};

const ManyTicsCase kCases[] = {
    {"HugeMaximum", {{TBM_SETRANGEMAX, TRUE, 0x7FFFFFFF}}, 0x7FFFFFFF},
    {"HugeNegativeMinimum", {{TBM_SETRANGEMIN, TRUE, -0x7FFFFFFF}}, 100},
    {"MarkEveryPositionOfALongRange",
     {{TBM_SETRANGEMAX, TRUE, 10000000}, {TBM_SETTICFREQ, 1, 0}},
     10000000},
};

class ManyTics : public ::testing::TestWithParam<ManyTicsCase> {};

TEST_P(ManyTics, SliderKeepsItsMarksWithinBoundAndTakesTheRange) {
    ScriptedPlayer player;
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    const HWND slider = panel.Control(IDC_POSITION);
    for (const SliderMessage& m : GetParam().messages)
        PostAndHandle(slider, m.message, m.wParam, m.lParam);
    RedrawWindow(slider, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_LE(SendMessageA(slider, TBM_GETNUMTICS, 0, 0), CSliderCtrl::kMostTics + 2);
    EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), GetParam().rangeMax);
}

INSTANTIATE_TEST_SUITE_P(FromAnotherProgram, ManyTics, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ManyTicsCase>& info) {
                             return info.param.name;
                         });

TEST(SliderTics, LongestItemKeepsMarksEveryTenSeconds) {
    ScriptedPlayer player;
    player.SetAnswer(PQ_LENGTH, 0x7FFFFFFF);
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    panel.Tick();
    const HWND slider = panel.Control(IDC_POSITION);
    EXPECT_EQ(panel.RangeMax(), 0x7FFFFFFF / 1000);
    // The first and last positions are marked besides every tenth.
    EXPECT_EQ(SendMessageA(slider, TBM_GETNUMTICS, 0, 0), 0x7FFFFFFF / 1000 / 10 + 2);
}

} // namespace
