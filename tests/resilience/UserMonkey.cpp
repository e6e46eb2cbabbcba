/*
 * Performs one random action per Act call on the dialog and reports what was done and whether it
 * could have closed the dialog. Act first looks for an open menu of the process, then draws the
 * sort of action. The mouse actions choose their points in screen coordinates from the current
 * window rectangles, and the slider drag also asks the control for its range and position. Every
 * draw comes from the Random the caller passed in, so adding or reordering a draw shifts what
 * later actions get from the same seed.
 */
#include "UserMonkey.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "RealInput.h"

namespace {

// The width of a drop-down list's button and the margin a trackbar keeps at each end.
constexpr int kDropButtonWidth = 16;
constexpr int kTrackMargin = 12;
constexpr DWORD kAskTimeoutMs = 1000;

// A control that does not answer within kAskTimeoutMs yields 0, since result keeps its initial
// value. A range of 0 to 0 is then handled in Drag as an empty one.
LRESULT Ask(HWND control, UINT message) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(control, message, 0, 0, SMTO_NORMAL, kAskTimeoutMs, &result);
    return (LRESULT)result;
}

// When the call fails the buffer stays empty, so a window that has just vanished matches none of
// the class names compared here.
std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT ScreenRect(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return area;
}

// The panel's visible top-level windows of a class: its dropped lists ("ComboLBox") and its
// menus ("#32768").
std::vector<HWND> PanelPopups(DWORD panelProcess, const char* windowClass) {
    struct Search {
        DWORD process;
        const char* windowClass;
        std::vector<HWND> found;
    } search{panelProcess, windowClass, {}};
    // EnumWindows makes all its callbacks before it returns, so the pointer to the local search
    // stays valid. The lambda captures nothing because it has to convert to a plain function
    // pointer.
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = (Search*)context;
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->process && IsWindowVisible(window) && ClassOf(window) == s->windowClass)
                s->found.push_back(window);
            return TRUE;
        },
        (LPARAM)&search);
    return search.found;
}

std::vector<HWND> VisibleControls(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            controls.push_back(child);
    return controls;
}

struct KeyChoice {
    const char* kind;
    WORD key;
    WORD modifier; // 0 for none
    unsigned weight;
};

// Mostly the keys that move around and work the controls; the three that close the panel
// now and then.
const KeyChoice kKeys[] = {
    {"key Tab", VK_TAB, 0, 12},        {"key Shift+Tab", VK_TAB, VK_SHIFT, 8},
    {"key Left", VK_LEFT, 0, 6},       {"key Right", VK_RIGHT, 0, 6},
    {"key Up", VK_UP, 0, 6},           {"key Down", VK_DOWN, 0, 6},
    {"key Space", VK_SPACE, 0, 8},     {"key Home", VK_HOME, 0, 4},
    {"key End", VK_END, 0, 4},         {"key Page Up", VK_PRIOR, 0, 4},
    {"key Page Down", VK_NEXT, 0, 4},  {"key letter", 'A', 0, 12},
    {"key digit", '0', 0, 8},          {"key F1", VK_F1, 0, 3},
    {"key Enter", VK_RETURN, 0, 4},    {"key Escape", VK_ESCAPE, 0, 3},
    {"key Alt+F4", VK_F4, VK_MENU, 2},
};

} // namespace

UserAction UserMonkey::Act(HWND dialog, DWORD panelProcess) {
    const bool menuOpen = !PanelPopups(panelProcess, "#32768").empty();
    // Of the values 0 to 99, 40 give a click, 10 a drag, 12 a wheel turn and the remaining 38 a
    // key.
    const uint64_t roll = m_random.Between(0, 99);
    if (roll < 40)
        return Click(dialog, panelProcess, menuOpen);
    if (roll < 50)
        return Drag(dialog);
    if (roll < 62)
        return Wheel(dialog);
    return Key(menuOpen);
}

UserAction UserMonkey::Click(HWND dialog, DWORD panelProcess, bool menuOpen) {
    const std::vector<HWND> lists = PanelPopups(panelProcess, "ComboLBox");
    POINT at{};
    const char* kind = "click on a control";
    const uint64_t where = m_random.Between(0, 99);
    // With a list open, 40 of 100 values go to a list, 30 to a control and 30 anywhere on the
    // window. With none open, the first 40 fall through, so controls get 70.
    if (!lists.empty() && where < 40) {
        at = Inside(ScreenRect(lists[m_random.Between(0, lists.size() - 1)]));
        kind = "click in an open list";
    } else if (where < 70) {
        at = OnControl(dialog);
    } else {
        at = Inside(ScreenRect(dialog));
        kind = "click anywhere on the window";
    }
    // Judged before the input is sent, because the click itself may close the menu or move the
    // window.
    const bool mayClose = menuOpen || OnCaption(dialog, at);
    const uint64_t how = m_random.Between(0, 99);
    // 15 of 100 values double-click and the next 10 right-click; only a plain left click reports
    // where it was aimed.
    if (how < 15) {
        RealInput::DoubleClick(at);
        return {"double click", mayClose};
    }
    if (how < 25) {
        RealInput::Click(at, true);
        return {"right click", mayClose};
    }
    RealInput::Click(at);
    return {kind, mayClose};
}

UserAction UserMonkey::Drag(HWND dialog) {
    const RECT window = ScreenRect(dialog);
    HWND slider = nullptr;
    for (HWND control : VisibleControls(dialog))
        if (ClassOf(control) == "msctls_trackbar32")
            slider = control;
    if (slider && m_random.Percent(60)) {
        // From the thumb, found from the slider's position within its range, to anywhere.
        const RECT track = ScreenRect(slider);
        const LRESULT low = Ask(slider, TBM_GETRANGEMIN);
        const LRESULT high = Ask(slider, TBM_GETRANGEMAX);
        const LRESULT pos = Ask(slider, TBM_GETPOS);
        // The thumb's centre travels between the two margins. With a track from 100 to 324 the
        // span is 200, so position 150 in a range of 0 to 300 gives x = 100 + 12 + 100 = 212. An
        // empty range would divide by zero, so it puts x at the left margin instead.
        const long span = track.right - track.left - 2 * kTrackMargin;
        const long x = track.left + kTrackMargin +
                       (high > low ? (long)((pos - low) * span / (high - low)) : 0);
        const POINT thumb{x, (track.top + track.bottom) / 2};
        const POINT to{(long)m_random.Between(window.left, window.right),
                       (long)m_random.Between(track.top - 20, track.bottom + 20)};
        RealInput::Drag(thumb, to, (int)m_random.Between(1, 8));
        return {"drag of the slider's thumb", false};
    }
    const POINT from = Inside(window);
    const POINT to = Inside(window);
    RealInput::Drag(from, to, (int)m_random.Between(1, 8));
    // A drag that starts on the caption moves the window; one that ends on the close box
    // closes it.
    return {"drag", OnCaption(dialog, from) || OnCaption(dialog, to)};
}

UserAction UserMonkey::Wheel(HWND dialog) {
    // One to three notches in either direction, never zero.
    const int notches = (int)m_random.Between(1, 3) * (m_random.Percent(50) ? 1 : -1);
    RealInput::Wheel(OnControl(dialog), notches);
    return {"wheel", false};
}

UserAction UserMonkey::Key(bool menuOpen) {
    unsigned total = 0;
    for (const KeyChoice& choice : kKeys)
        total += choice.weight;
    // Weighted choice: each entry that is passed over takes its weight off the roll. A roll of 15
    // passes Tab (12), leaves 3, and falls within Shift+Tab (8).
    uint64_t roll = m_random.Between(0, total - 1);
    const KeyChoice* chosen = &kKeys[0];
    for (const KeyChoice& choice : kKeys) {
        if (roll < choice.weight) {
            chosen = &choice;
            break;
        }
        roll -= choice.weight;
    }
    WORD key = chosen->key;
    // The letter and digit entries each stand for a whole group. Virtual-key codes of letters and
    // digits equal their uppercase ASCII characters, so adding an offset gives the key.
    if (key == 'A')
        key = (WORD)('A' + m_random.Between(0, 25));
    else if (key == '0')
        key = (WORD)('0' + m_random.Between(0, 9));
    if (chosen->modifier)
        RealInput::Press(key, {chosen->modifier});
    else
        RealInput::Press(key);
    // F4 comes only from the Alt+F4 entry, so testing the key without its modifier is enough.
    const bool closingKey = key == VK_ESCAPE || key == VK_RETURN || key == VK_F4;
    return {chosen->kind, closingKey || menuOpen};
}

POINT UserMonkey::OnControl(HWND dialog) {
    const std::vector<HWND> controls = VisibleControls(dialog);
    if (controls.empty())
        return Inside(ScreenRect(dialog));
    HWND control = controls[m_random.Between(0, controls.size() - 1)];
    RECT area = ScreenRect(control);
    const std::string windowClass = ClassOf(control);
    if (windowClass == "ComboBox" && m_random.Percent(60)) {
        area.left = area.right - kDropButtonWidth; // the drop button
    } else if (windowClass == "msctls_updown32") {
        // For arrows from 100 to 120 the middle is 110. Moving the bottom there leaves the upper
        // arrow, moving the top leaves the lower one.
        const long middle = (area.top + area.bottom) / 2;
        (m_random.Percent(50) ? area.bottom : area.top) = middle; // one of the two arrows
    }
    return Inside(area);
}

// The right and bottom edges of a window rectangle lie just outside it, hence the minus one: 10 to
// 30 draws from 10 to 29. An empty side collapses to its start, so the bounds never cross. Braces
// evaluate left to right, which fixes x as the first draw.
POINT UserMonkey::Inside(const RECT& area) {
    const long right = area.right > area.left ? area.right - 1 : area.left;
    const long bottom = area.bottom > area.top ? area.bottom - 1 : area.top;
    return {(long)m_random.Between(area.left, right), (long)m_random.Between(area.top, bottom)};
}

// Counts the whole strip between the window's top edge and its client area, so the upper frame
// belongs to it too.
bool UserMonkey::OnCaption(HWND dialog, POINT at) const {
    POINT clientTop{0, 0};
    ClientToScreen(dialog, &clientTop);
    const RECT window = ScreenRect(dialog);
    return at.y < clientTop.y && at.y >= window.top && at.x >= window.left && at.x < window.right;
}
