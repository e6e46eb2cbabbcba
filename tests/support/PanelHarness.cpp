/*
 * Drives a real dialog through window messages and reads its controls back the same way, so a test
 * sees what the controls hold and not what the dialog remembers. ControlWriteRecorder puts a
 * MessageRecorder on each child window, IsWrite picks the messages that count, and AsWrite turns
 * each into a comparable value while the message is still being handled.
 */
#include "PanelHarness.h"

#include <commctrl.h>
#include <cstdio>

#include "PlayerFacts.h"
#include "QuaveraProtocol.h"
#include "resource.h"

namespace {

// A message not listed here passes unrecorded, so a new kind of write needs its own case before a
// test can notice it.
bool IsWrite(UINT message) {
    switch (message) {
    case WM_SETTEXT:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case CB_SETCURSEL:
    case CB_RESETCONTENT:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_SETITEMDATA:
    case UDM_SETPOS:
    case UDM_SETPOS32:
    case UDM_SETRANGE:
    case UDM_SETRANGE32:
    case TBM_SETPOS:
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
    case TBM_SETTICFREQ:
    case TBM_SETTIC:
    case TBM_CLEARTICS:
        return true;
    default:
        return false;
    }
}

// The write as the control shows it: the text it carries, or else its lParam in decimal.
ControlWrite AsWrite(HWND control, const RecordedMessage& m) {
    // These three carry a string pointer in lParam, which is copied now because the sender may
    // free it after the call. The others carry a number there: UDM_SETPOS32 with position 5 gives
    // "5".
    const bool text =
        m.message == WM_SETTEXT || m.message == CB_ADDSTRING || m.message == CB_INSERTSTRING;
    return {GetDlgCtrlID(control), m.message, m.wParam,
            text ? std::string(m.lParam ? (const char*)m.lParam : "")
                 : std::to_string((long long)m.lParam)};
}

} // namespace

PanelUnderTest::PanelUnderTest() {
    // A refresh timer left running would add queries and writes to a test whenever it handles
    // messages.
    if (m_dialog.Create())
        KillTimer(hwnd(), REFRESH_TIMER_ID);
}

PanelUnderTest::~PanelUnderTest() {
    if (hwnd())
        m_dialog.DestroyWindow();
}

void PanelUnderTest::Tick(UINT_PTR timerId) const {
    // Sent and not posted, so the dialog has handled the tick when this returns.
    SendMessageA(hwnd(), WM_TIMER, timerId, 0);
}

std::string PanelUnderTest::Text(int id) const {
    char text[512] = "";
    // Text beyond 511 characters is cut, leaving room for the closing null.
    GetWindowTextA(Control(id), text, sizeof text);
    return text;
}

void PanelUnderTest::ShowText(int id, const std::string& text) const {
    // This reaches the control as WM_SETTEXT, so a ControlWriteRecorder alive at that moment
    // records it too.
    SetWindowTextA(Control(id), text.c_str());
}

int PanelUnderTest::CurSel(int id) const {
    // Gives CB_ERR (-1) when no item is selected.
    return (int)SendMessageA(Control(id), CB_GETCURSEL, 0, 0);
}

std::vector<std::string> PanelUnderTest::Items(int id) const {
    std::vector<std::string> items;
    const int count = (int)SendMessageA(Control(id), CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // The string serves for its length alone; the buffer gets one more byte for the null that
        // CB_GETLBTEXT writes, so a 4-character item needs 5.
        std::string item((size_t)SendMessageA(Control(id), CB_GETLBTEXTLEN, i, 0), '\0');
        std::vector<char> buffer(item.size() + 1);
        SendMessageA(Control(id), CB_GETLBTEXT, i, (LPARAM)buffer.data());
        items.emplace_back(buffer.data());
    }
    return items;
}

long PanelUnderTest::ItemData(int id, int index) const {
    return (long)SendMessageA(Control(id), CB_GETITEMDATA, index, 0);
}

int PanelUnderTest::RangeMax() const {
    return (int)SendMessageA(Control(IDC_POSITION), TBM_GETRANGEMAX, 0, 0);
}

int PanelUnderTest::Thumb() const {
    return (int)SendMessageA(Control(IDC_POSITION), TBM_GETPOS, 0, 0);
}

bool PanelUnderTest::IsChecked(int id) const {
    return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string Describe(const std::vector<ControlWrite>& writes) {
    std::string out;
    char line[160];
    for (const ControlWrite& w : writes) {
        // A long value is cut to fit the line in this printout; comparisons still use the whole
        // string.
        snprintf(line, sizeof line, "  {control %d, message 0x%04X, wParam %llu, \"%s\"}\n",
                 w.controlId, w.message, (unsigned long long)w.wParam, w.value.c_str());
        out += line;
    }
    return out.empty() ? "  (none)\n" : out;
}

ControlWriteRecorder::ControlWriteRecorder(HWND dialog) {
    // The enumeration also reaches children of children, such as the edit field inside a combo
    // box. A control created later is not watched.
    EnumChildWindows(dialog, &ControlWriteRecorder::Watch, (LPARAM)this);
}

BOOL CALLBACK ControlWriteRecorder::Watch(HWND control, LPARAM self) {
    auto* recorder = (ControlWriteRecorder*)self;
    // The observers of all controls append to the one m_writes, which gives the order across
    // controls. They hold this recorder's address, so it must stay where it is.
    recorder->m_recorders.push_back(std::make_unique<MessageRecorder>(
        control, &IsWrite, [recorder](HWND window, const RecordedMessage& m) {
            recorder->m_writes.push_back(AsWrite(window, m));
        }));
    // TRUE keeps the enumeration going to the next control.
    return TRUE;
}

MessageSequence OneTickQueries(WPARAM own) {
    MessageSequence queries;
    // The code goes in lParam and the reply window in wParam, the layout ScriptedPlayer logs, so
    // the result compares directly with its Messages().
    for (const PlayerFacts::RefreshQuery& q : PlayerFacts::kRefreshQueries)
        queries.push_back({WM_PLAYER_QUERY, q.carriesReplyWindow ? own : 0, q.code});
    return queries;
}
