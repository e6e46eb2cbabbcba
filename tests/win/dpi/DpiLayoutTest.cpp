// The real panel at the display's DPI (set by dpi-layout.sh through Wine's LogPixels): every
// text of the template fits inside its control in the control's own font, no two controls
// overlap, and a picture of the panel is left for a person to look at.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ControlText.h"
#include "PanelHarness.h"
#include "Screenshot.h"
#include "resource.h"

namespace {

// The widest texts the panel writes into its short boxes. The file name, title and artist
// boxes scroll sideways (ES_AUTOHSCROLL), so only a line's height must fit there.
const std::map<int, std::vector<std::string>> kShownTexts = {
    {IDC_TRACK_NUMBER, {"9999"}},
    {IDC_TRACK_COUNT, {"9999"}},
    {IDC_TIME, {"99:59"}},
    {IDC_VOLUME, {"100"}},
    {IDC_STATUS, {"Stopped", "Playing", "Paused"}},
    {IDC_FILENAME, {"W"}},
    {IDC_TITLE, {"W"}},
    {IDC_ARTIST, {"W"}},
};

std::vector<HWND> ChildrenOf(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::string Named(HWND control) {
    char text[128] = "", className[64] = "";
    GetWindowTextA(control, text, sizeof text);
    GetClassNameA(control, className, sizeof className);
    std::ostringstream name;
    name << className << " " << GetDlgCtrlID(control) << " \"" << text << "\"";
    return name.str();
}

std::string Describe(const RECT& r) {
    std::ostringstream text;
    text << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return text.str();
}

// The texts a control must show in full: its caption, or for an edit what the panel writes.
std::vector<std::string> TextsOf(HWND control, TextControlKind kind) {
    if (kind == TextControlKind::None)
        return {};
    if (kind == TextControlKind::Edit) {
        auto shown = kShownTexts.find(GetDlgCtrlID(control));
        return shown != kShownTexts.end() ? shown->second : std::vector<std::string>{};
    }
    char caption[128] = "";
    GetWindowTextA(control, caption, sizeof caption);
    return caption[0] != '\0' ? std::vector<std::string>{caption} : std::vector<std::string>{};
}

class PanelAtThisDpi : public PanelWithPlayer {};

TEST_F(PanelAtThisDpi, RunsAtTheDisplaysDpi) {
    const char* expected = std::getenv("QC_EXPECTED_DPI");
    ASSERT_NE(expected, nullptr) << "run through dpi-layout.sh, which sets the display's DPI";
    EXPECT_EQ(GetDpiForWindow(panel.hwnd()), (UINT)std::atoi(expected));
}

TEST_F(PanelAtThisDpi, EveryTextFitsInsideItsControl) {
    int checked = 0;
    for (HWND control : ChildrenOf(panel.hwnd())) {
        const TextControlKind kind = KindOf(control);
        for (const std::string& text : TextsOf(control, kind)) {
            SetWindowTextA(control, text.c_str());
            const SIZE need = TextExtent(control, text);
            const RECT room = TextRoom(control, kind);
            EXPECT_LE(need.cx, room.right - room.left)
                << Named(control) << ": \"" << text << "\" is " << need.cx << " px wide";
            EXPECT_LE(need.cy, room.bottom - room.top)
                << Named(control) << ": \"" << text << "\" is " << need.cy << " px high";
            ++checked;
        }
    }
    // 8 edits (10 texts), 12 push buttons, 2 mode buttons, the check box and 7 labels.
    EXPECT_EQ(checked, 32);
}

// An up-down set against its buddy covers the buddy's border, by design: the two show as one.
bool SpinAndItsBuddy(HWND a, HWND b) {
    char className[64] = "";
    GetClassNameA(a, className, sizeof className);
    return _stricmp(className, UPDOWN_CLASSA) == 0 &&
           reinterpret_cast<HWND>(SendMessageA(a, UDM_GETBUDDY, 0, 0)) == b;
}

TEST_F(PanelAtThisDpi, NoTwoControlsOverlap) {
    const std::vector<HWND> controls = ChildrenOf(panel.hwnd());
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (SpinAndItsBuddy(controls[i], controls[j]) ||
                SpinAndItsBuddy(controls[j], controls[i]))
                continue;
            RECT a{}, b{}, both{};
            GetWindowRect(controls[i], &a);
            GetWindowRect(controls[j], &b);
            EXPECT_FALSE(IntersectRect(&both, &a, &b))
                << Named(controls[i]) << " " << Describe(a) << " overlaps " << Named(controls[j])
                << " " << Describe(b);
        }
    }
}

TEST_F(PanelAtThisDpi, LeavesAPictureForAPerson) {
    const char* path = std::getenv("QC_SCREENSHOT");
    ASSERT_NE(path, nullptr) << "run through dpi-layout.sh, which names the picture's file";
    for (const auto& shown : kShownTexts)
        SetWindowTextA(panel.Control(shown.first), shown.second.front().c_str());
    SetWindowPos(panel.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(panel.hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    Sleep(200);
    EXPECT_TRUE(SaveWindowPicture(panel.hwnd(), path)) << path;
}

} // namespace
