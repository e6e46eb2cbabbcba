/*
 * Fires a counted burst of random commands, scrolls, timer messages and copy-data records at one
 * dialog, on the caller's thread. SendOne draws the kind; commands, scrolls and timers go through
 * Deliver, which posts or sends them, while records are always sent with a wait. The control ids
 * are collected once in the constructor, so an instance belongs to the dialog it was built for.
 * Figures add up over all calls of Send.
 */
#include "MessageStorm.h"

#include <algorithm>
#include <cstdio>

#include "QuaveraProtocol.h"
#include "resource.h"

namespace {

// A panel that handles a message slower than this counts it as not answered.
constexpr UINT kSendTimeoutMs = 5000;
constexpr size_t kMaxRecordBytes = 300;
// Wine's text layout faults on some fonts when a text starts with this byte (U+02DC in
// code page 1252), so the storm leads with it often.
constexpr char kTildeByte = '\x98';

// The list travels through the callback's LPARAM; returning TRUE keeps the enumeration going to
// the last child.
BOOL CALLBACK CollectId(HWND child, LPARAM ids) {
    const int id = GetDlgCtrlID(child);
    if (id > 0)
        reinterpret_cast<std::vector<int>*>(ids)->push_back(id);
    return TRUE;
}

HWND CreatePlainWindow() {
    return CreateWindowExA(0, "STATIC", "storm", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

} // namespace

// These ids are spared only when the caller passes them to the constructor, which uses its own
// list and not this one.
const std::vector<int>& MessageStorm::SparedIds() {
    static const std::vector<int> ids{IDOK, IDCANCEL, IDC_CLOSE_PLAYER, IDC_RUN_PLAYER};
    return ids;
}

MessageStorm::MessageStorm(uint64_t seed, HWND dialog, UINT_PTR tickTimerId,
                           std::vector<int> spared)
    : m_random(seed), m_dialog(dialog), m_tickTimerId(tickTimerId), m_spared(std::move(spared)),
      m_foreign(CreatePlainWindow()), m_dead(CreatePlainWindow()) {
    // Destroyed at once but the handle is kept, so that PickSource can name a window that no
    // longer exists.
    DestroyWindow(m_dead);
    EnumChildWindows(dialog, CollectId, (LPARAM)&m_controlIds);
    m_controlIds.erase(
        std::remove_if(m_controlIds.begin(), m_controlIds.end(),
                       [this](int id) { return std::count(m_spared.begin(), m_spared.end(), id); }),
        m_controlIds.end());
}

MessageStorm::~MessageStorm() {
    DestroyWindow(m_foreign);
}

void MessageStorm::Send(long count) {
    for (long i = 0; i < count; ++i)
        SendOne();
}

// The bounds are cumulative: 35% commands, 25% scrolls, 10% timer messages and 30% records.
void MessageStorm::SendOne() {
    const unsigned roll = (unsigned)m_random.Between(0, 99);
    if (roll < 35)
        Command();
    else if (roll < 60)
        Scroll();
    else if (roll < 70)
        Timer();
    else
        Record();
}

std::string MessageStorm::Describe() const {
    char text[200];
    snprintf(text, sizeof text,
             "%ld commands, %ld scrolls, %ld timer ticks, %ld records; %ld posted, %ld sent "
             "not answered",
             m_figures.commands, m_figures.scrolls, m_figures.timers, m_figures.records,
             m_figures.posted, m_figures.notAnswered);
    return text;
}

// Mostly a control's id with the control's own handle or another, sometimes any id at all.
void MessageStorm::Command() {
    const int id = PickCommandId();
    const WORD code = m_random.Percent(60) ? (WORD)m_random.Between(0, 10) : (WORD)m_random.Next();
    ++m_figures.commands;
    Deliver(WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)PickSource(GetDlgItem(m_dialog, id)));
}

void MessageStorm::Scroll() {
    const UINT message = m_random.Percent(50) ? WM_HSCROLL : WM_VSCROLL;
    // A horizontal scroll is paired with the position control and a vertical one with the volume
    // spin, so that PickSource can offer a matching source.
    HWND control = GetDlgItem(m_dialog, message == WM_HSCROLL ? IDC_POSITION : IDC_VOLUME_SPIN);
    const WORD code = m_random.Percent(80) ? (WORD)m_random.Between(0, 8) : (WORD)m_random.Next();
    ++m_figures.scrolls;
    Deliver(message, MAKEWPARAM(code, (WORD)m_random.Next()), (LPARAM)PickSource(control));
}

// lParam stays 0: a posted timer message with a procedure address is another matter.
void MessageStorm::Timer() {
    const WPARAM id = m_random.Percent(30) ? m_tickTimerId : (WPARAM)m_random.Next();
    ++m_figures.timers;
    Deliver(WM_TIMER, id, 0);
}

void MessageStorm::Record() {
    std::string bytes((size_t)m_random.Between(0, kMaxRecordBytes), '\0');
    // Decided once per record: about 70% hold no NUL at all, so a reader has to go by cbData to
    // find the end.
    const bool withNuls = m_random.Percent(30);
    for (char& byte : bytes) {
        byte = (char)m_random.Between(withNuls ? 0 : 1, 255);
    }
    // Comes after the fill, which would otherwise overwrite the byte; an empty record has no first
    // byte to set.
    if (!bytes.empty() && m_random.Percent(20))
        bytes[0] = kTildeByte;
    COPYDATASTRUCT record{(ULONG_PTR)m_random.Between(CD_FILENAME, CD_DRIVES), (DWORD)bytes.size(),
                          bytes.empty() ? nullptr : (void*)bytes.data()};
    DWORD_PTR result = 0;
    ++m_figures.records;
    // Bypasses Deliver because the record and its bytes are locals: a posted message would outlive
    // them.
    if (!SendMessageTimeoutA(m_dialog, WM_COPYDATA, (WPARAM)m_foreign, (LPARAM)&record, SMTO_NORMAL,
                             kSendTimeoutMs, &result))
        ++m_figures.notAnswered;
}

// The collected ids are already filtered, but a random 16-bit number can still hit a spared one,
// so each draw is checked and repeated if needed.
int MessageStorm::PickCommandId() {
    while (true) {
        const int id = m_random.Percent(75) && !m_controlIds.empty()
                           ? m_controlIds[m_random.Between(0, m_controlIds.size() - 1)]
                           : (int)(WORD)m_random.Next();
        if (std::count(m_spared.begin(), m_spared.end(), id) == 0)
            return id;
    }
}

// Each of the four sources comes up a quarter of the time.
HWND MessageStorm::PickSource(HWND control) {
    switch (m_random.Between(0, 3)) {
    case 0:
        return control;
    case 1:
        return m_foreign;
    case 2:
        return m_dead;
    default:
        return nullptr;
    }
}

// Messages given to this method must not carry pointers, since half of them are posted and handled
// after the caller has returned. Sent messages are taken in ahead of posted ones still in the
// queue, so the panel may handle them in another order than they were drawn.
void MessageStorm::Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_random.Percent(50)) {
        ++m_figures.posted;
        PostMessageA(m_dialog, message, wParam, lParam);
        return;
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(m_dialog, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs,
                             &result))
        ++m_figures.notAnswered;
}
