/*
 * Sends random messages to a dialog and its child controls from a background thread, at the pace
 * the owner allows. The owner sets a target with Aim and raises the budget with Grant; Run loops
 * while the budget lasts, and SendOne has Pick build a message, delivers it in one of three ways
 * and logs it. Target, budget and stop flag are atomics, while the figures and the log are shared
 * under m_mutex. The random generator and the text and payload buffers need no lock, because after
 * construction only the thread touches them.
 */
#include "MessageMonkey.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "Clock.h"
#include "Waiting.h"
#include "resource.h"

namespace {

constexpr DWORD kSendTimeoutMs = 1000;
constexpr WORD kFirstControlId = 1000, kLastControlId = 1028;
constexpr size_t kLongestText = 300, kLongestPayload = 600;
const char* const kForeignClass = "QcMonkeyForeign";

HWND CreateForeignWindow() {
    // A window class can be registered only once per process, so the static lets several monkeys
    // share it.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kForeignClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, kForeignClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Collected anew for each message, because the dialog aimed at may have changed and its handles
// with it.
std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Peeking also lets in messages that other threads send to this thread's window. Without it, a
// panel that sends something to m_foreign would wait on a thread that never answers.
void PumpOwnMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// Messages of each control class, with no argument that points into the sender's memory
// unless the window system carries it across (texts for the list and edit messages).
const UINT kComboMessages[] = {
    CB_SETCURSEL,     CB_SHOWDROPDOWN, CB_RESETCONTENT, CB_DELETESTRING,  CB_SETITEMDATA,
    CB_GETITEMDATA,   CB_GETCURSEL,    CB_GETCOUNT,     CB_SETITEMHEIGHT, CB_SETDROPPEDWIDTH,
    CB_SETEXTENDEDUI, CB_LIMITTEXT,    CB_SETEDITSEL,   CB_SETTOPINDEX,   CB_GETLBTEXTLEN,
    CB_ADDSTRING,     CB_INSERTSTRING, CB_SELECTSTRING, CB_FINDSTRING,    CB_FINDSTRINGEXACT};
const UINT kSliderMessages[] = {
    TBM_SETPOS,   TBM_SETRANGE,       TBM_SETRANGEMIN, TBM_SETRANGEMAX, TBM_SETTICFREQ,
    TBM_SETTIC,   TBM_CLEARTICS,      TBM_SETPAGESIZE, TBM_SETLINESIZE, TBM_SETSEL,
    TBM_CLEARSEL, TBM_SETTHUMBLENGTH, TBM_GETPOS,      TBM_GETRANGEMAX, TBM_GETNUMTICS};
const UINT kSpinMessages[] = {UDM_SETPOS, UDM_SETRANGE, UDM_SETRANGE32, UDM_SETPOS32, UDM_SETBASE,
                              UDM_GETPOS, UDM_GETRANGE, UDM_GETBUDDY,   UDM_SETBUDDY, UDM_GETBASE};
const UINT kEditMessages[] = {EM_SETSEL,          EM_LIMITTEXT,  EM_SETREADONLY, EM_UNDO,
                              EM_SETMODIFY,       EM_SCROLL,     EM_LINESCROLL,  EM_SETMARGINS,
                              EM_EMPTYUNDOBUFFER, EM_LINELENGTH, EM_REPLACESEL,  WM_CHAR,
                              WM_CLEAR,           WM_CUT};
// The list and edit messages whose second argument is a text.
const UINT kTextMessages[] = {CB_ADDSTRING,  CB_INSERTSTRING,    CB_SELECTSTRING,
                              CB_FINDSTRING, CB_FINDSTRINGEXACT, EM_REPLACESEL};

// N is deduced from the array, so a list can grow without further changes; the bounds of Between
// are inclusive, hence N - 1.
template <size_t N> UINT OneOf(Random& random, const UINT (&messages)[N]) {
    return messages[random.Between(0, N - 1)];
}

bool TakesText(UINT message) {
    for (UINT m : kTextMessages)
        if (m == message)
            return true;
    return false;
}

} // namespace

// The thread starts inside the initialiser list. This works because m_thread is declared last in
// the class, so every other member is built before Run reads it; keep it last.
MessageMonkey::MessageMonkey(uint64_t seed) : m_random(seed), m_thread([this] { Run(); }) {}

// Run sees the flag after its current message at the latest. The join must come before the members
// go, since the thread uses them until it returns.
MessageMonkey::~MessageMonkey() {
    m_stop = true;
    m_thread.join();
}

void MessageMonkey::Grant(long count) {
    m_granted += count;
}

// The limit applies to each stretch without progress, not to the whole wait. With stallMs = 5000
// and one message getting through every 4 seconds, ten outstanding ones take 40 seconds and still
// give true.
bool MessageMonkey::Drain(DWORD stallMs) {
    for (;;) {
        const long before = m_done;
        if (WaitUntil([&] { return m_done >= m_granted; }, stallMs))
            return true;
        if (m_done == before)
            return false;
    }
}

MessageMonkey::Figures MessageMonkey::Read() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_figures;
}

// Times are relative to fromMs and carry a sign: a message sent at 1200 with fromMs = 1500 shows
// as -300 ms.
std::string MessageMonkey::Describe(const Sent& sent, double fromMs) {
    char line[128];
    snprintf(line, sizeof line, "  %+6.0f ms: message 0x%04x (0x%llx) to %c (%c), %.0f ms\n",
             sent.atMs - fromMs, sent.message, (unsigned long long)sent.wParam, sent.target,
             sent.how, sent.tookMs);
    return line;
}

// Selects by overlap, so a message already under way when the span begins is listed too: one sent
// at 900 that took 200 ms belongs to the span 1000..2000.
std::string MessageMonkey::SentBetween(double fromMs, double toMs) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string lines;
    for (const Sent& sent : m_log)
        if (sent.atMs + sent.tookMs >= fromMs && sent.atMs <= toMs)
            lines += Describe(sent, fromMs);
    return lines;
}

std::string MessageMonkey::Slowest(size_t count, double fromMs) const {
    std::vector<Sent> slowest;
    {
        // Only the copy is made under the lock, so sorting a long log does not hold up the sending
        // thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        slowest = m_log;
    }
    // Without this limit a count larger than the log would put the middle iterator of partial_sort
    // past the end.
    count = std::min(count, slowest.size());
    std::partial_sort(slowest.begin(), slowest.begin() + count, slowest.end(),
                      [](const Sent& a, const Sent& b) { return a.tookMs > b.tookMs; });
    std::string lines;
    for (size_t i = 0; i < count; ++i)
        lines += Describe(slowest[i], fromMs);
    return lines;
}

// Both windows are created here because a window belongs to the thread that creates it: only that
// thread receives its messages and may destroy it. The second is destroyed at once, leaving a
// handle that names no window.
void MessageMonkey::Run() {
    m_foreign = CreateForeignWindow();
    m_destroyed = CreateForeignWindow();
    DestroyWindow(m_destroyed);
    while (!m_stop) {
        PumpOwnMessages();
        // Read once, so that the null test and the send use the same handle even if Aim changes it
        // in between.
        HWND dialog = m_dialog;
        // A message that was not delivered uses up none of the budget; after a short sleep a newly
        // drawn one is tried.
        if (dialog != nullptr && m_done < m_granted && SendOne(dialog)) {
            ++m_done;
        } else {
            Sleep(2);
        }
    }
    DestroyWindow(m_foreign);
}

// True when the message reached the panel; a panel that has just closed takes none.
bool MessageMonkey::SendOne(HWND dialog) {
    const std::vector<HWND> controls = Controls(dialog);
    // A dialog without children takes the control's place as the target.
    HWND control = controls.empty() ? dialog : controls[m_random.Between(0, controls.size() - 1)];
    const Message m = Pick(dialog, control);
    const uint64_t how = m_random.Between(0, 99);
    const std::string targetClass = m.target == dialog ? "Dialog" : ClassOf(m.target);
    // Edit and Button give their first letters, E and B. A window that has gone has an empty class
    // name, whose element 0 is the NUL character, so the index stays valid.
    const char target = targetClass == "msctls_trackbar32" ? 'S'
                        : targetClass == "msctls_updown32" ? 'U'
                        : targetClass == "ComboBox"        ? 'C'
                                                           : targetClass[0];
    const double atMs = NowMs();
    char way;
    bool delivered;
    // Messages that carry a pointer always take the waiting send, since their buffers are reused
    // for the next message. The others are split into 40% sent, 30% posted and 30% notified.
    if (m.carriesPointer || how < 40) {
        DWORD_PTR result = 0;
        // A timeout still counts as delivered while the target window exists: the panel was merely
        // busy. Only a vanished target makes this false.
        delivered = SendMessageTimeoutA(m.target, m.message, m.wParam, m.lParam, SMTO_NORMAL,
                                        kSendTimeoutMs, &result) != 0 ||
                    IsWindow(m.target);
        way = 's';
    } else if (how < 70) {
        delivered = PostMessageA(m.target, m.message, m.wParam, m.lParam) != 0;
        way = 'p';
    } else {
        delivered = SendNotifyMessageA(m.target, m.message, m.wParam, m.lParam) != 0;
        way = 'n';
    }
    if (!delivered)
        return false;
    // Locked only after delivery, so a send that waits out its limit never blocks Read or the
    // reports.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_figures.sent += way == 's';
    m_figures.posted += way == 'p';
    m_figures.notified += way == 'n';
    m_figures.refreshTimer += m.message == WM_TIMER && m.wParam == REFRESH_TIMER_ID;
    m_figures.records += m.message == WM_COPYDATA;
    m_log.push_back({atMs, NowMs() - atMs, m.message, m.wParam, target, way});
    return true;
}

// The bounds are cumulative: 20% commands, 15% scrolls, 12% timers, 8% texts, 12% records and the
// remaining 33% messages for the control's own class.
MessageMonkey::Message MessageMonkey::Pick(HWND dialog, HWND control) {
    const uint64_t roll = m_random.Between(0, 99);
    if (roll < 20)
        return Command(dialog);
    if (roll < 35)
        return Scroll(dialog, control);
    if (roll < 47) {
        const UINT_PTR id = m_random.Percent(50) ? REFRESH_TIMER_ID : (UINT_PTR)AnyNumber();
        return {dialog, WM_TIMER, id, 0, false};
    }
    if (roll < 55)
        return SetText(m_random.Percent(30) ? dialog : control);
    if (roll < 67)
        return CopyData(dialog);
    return ForControl(control);
}

MessageMonkey::Message MessageMonkey::Command(HWND dialog) {
    WORD id;
    // Draws 70% from the control range, 10% help and 20% any 16-bit id. The last could hit OK or
    // Cancel, so the draw repeats until it does not.
    do {
        const uint64_t kind = m_random.Between(0, 9);
        id = kind < 7   ? (WORD)m_random.Between(kFirstControlId, kLastControlId)
             : kind < 8 ? ID_HELP
                        : (WORD)m_random.Next();
    } while (id == IDOK || id == IDCANCEL);
    const uint64_t kind = m_random.Between(0, 9);
    const WORD code = kind < 4 ? BN_CLICKED : kind < 7 ? CBN_SELENDOK : (WORD)m_random.Next();
    HWND source = GetDlgItem(dialog, id);
    // GetDlgItem gives null for an id without a control, so the matching source may be null as
    // well.
    return {dialog, WM_COMMAND, MAKEWPARAM(id, code),
            (LPARAM)(m_random.Percent(70) ? source : AnySource(dialog, source)), false};
}

MessageMonkey::Message MessageMonkey::Scroll(HWND dialog, HWND control) {
    const UINT message = m_random.Percent(50) ? WM_HSCROLL : WM_VSCROLL;
    const WORD code =
        m_random.Percent(80) ? (WORD)m_random.Between(0, SB_ENDSCROLL) : (WORD)m_random.Next();
    const WORD position = (WORD)m_random.Next();
    return {dialog, message, MAKEWPARAM(code, position), (LPARAM)AnySource(dialog, control), false};
}

// A control of the panel (often the slider or the spin), a window of another program, a
// window that no longer exists, or none.
HWND MessageMonkey::AnySource(HWND dialog, HWND control) {
    const uint64_t kind = m_random.Between(0, 9);
    if (kind < 2)
        return GetDlgItem(dialog, IDC_POSITION);
    if (kind < 4)
        return GetDlgItem(dialog, IDC_VOLUME_SPIN);
    if (kind < 6)
        return control;
    if (kind < 7)
        return m_foreign;
    if (kind < 8)
        return m_destroyed;
    if (kind < 9)
        return nullptr;
    return (HWND)AnyNumber();
}

// The class name decides the list, because message numbers in the WM_USER range mean different
// things to different control classes. Whatever is not a list, slider, spin or edit box gets a
// button message.
MessageMonkey::Message MessageMonkey::ForControl(HWND control) {
    const std::string windowClass = ClassOf(control);
    UINT message;
    if (windowClass == "ComboBox")
        message = OneOf(m_random, kComboMessages);
    else if (windowClass == "msctls_trackbar32")
        message = OneOf(m_random, kSliderMessages);
    else if (windowClass == "msctls_updown32")
        message = OneOf(m_random, kSpinMessages);
    else if (windowClass == "Edit")
        message = OneOf(m_random, kEditMessages);
    else
        message = m_random.Percent(50) ? (UINT)BM_CLICK : (UINT)BM_SETCHECK;
    // These messages need a real string in lParam; the true flag makes SendOne wait, so that the
    // system can carry the text across.
    if (TakesText(message))
        return {control, message, (WPARAM)AnyNumber(), (LPARAM)AnyText(), true};
    LPARAM lParam = AnyNumber();
    if (message == UDM_SETBUDDY)
        lParam = (LPARAM)AnySource(GetParent(control), control);
    return {control, message, (WPARAM)AnyNumber(), lParam, false};
}

MessageMonkey::Message MessageMonkey::SetText(HWND target) {
    return {target, WM_SETTEXT, 0, (LPARAM)AnyText(), true};
}

// Records of the six kinds and their neighbours, up to a few hundred random bytes.
MessageMonkey::Message MessageMonkey::CopyData(HWND dialog) {
    m_payload.resize(m_random.Between(0, kLongestPayload));
    for (char& byte : m_payload)
        byte = m_random.Percent(20) ? '\0' : (char)m_random.Between(1, 255);
    // The second form steps by two from one below the range: offsets -1, 1, 3 and so on up to 13,
    // some inside the six kinds and some outside.
    m_record.dwData = m_random.Percent(85) ? CD_FILENAME + m_random.Between(0, 5)
                                           : CD_FILENAME - 1 + m_random.Between(0, 7) * 2;
    // Record and payload are members because the returned message only points at them; locals
    // would be gone before SendOne delivers it.
    m_record.cbData = (DWORD)m_payload.size();
    m_record.lpData = m_payload.empty() ? nullptr : &m_payload[0];
    return {dialog, WM_COPYDATA, (WPARAM)m_foreign, (LPARAM)&m_record, true};
}

// Mostly small numbers, as controls expect; now and then any 32-bit value.
LPARAM MessageMonkey::AnyNumber() {
    const uint64_t kind = m_random.Between(0, 9);
    if (kind < 5)
        return (LPARAM)m_random.Between(0, 200);
    if (kind < 7)
        return -(LPARAM)m_random.Between(1, 200);
    // The cast through int32_t extends the sign, so 0xFFFFFFFF arrives as -1 in a 64-bit LPARAM
    // too.
    return (LPARAM)(int32_t)m_random.Next();
}

// Leaving out zero keeps the text at its full drawn length. The pointer holds until the next call,
// which reuses m_text.
const char* MessageMonkey::AnyText() {
    m_text.resize(m_random.Between(0, kLongestText));
    for (char& c : m_text)
        c = (char)m_random.Between(1, 255);
    return m_text.c_str();
}
