/*
 * Sent messages all go through Send, whose time limit keeps a stuck panel from blocking the
 * caller. QueuedRoundTripMs overwrites the dialog's default id, so a RestoreDefaultId has to
 * follow the last probe.
 */
#include "PanelView.h"

#include <vector>

#include "Clock.h"
#include "Waiting.h"

namespace {

constexpr DWORD kReadTimeoutMs = 5000;
// Ids that no control of the panel uses, alternated so each probe is seen apart from the last.
constexpr WORD kProbeIds[] = {0x7F01, 0x7F02};

} // namespace

LRESULT PanelView::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs,
                        bool* answered) const {
    DWORD_PTR result = 0;
    const bool ok =
        SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result);
    if (answered)
        *answered = ok;
    // A timeout also gives 0, so callers that must tell it from a real 0 pass `answered`.
    return ok ? (LRESULT)result : 0;
}

std::string PanelView::Text(int controlId) const {
    HWND control = GetDlgItem(m_dialog, controlId);
    std::vector<char> text(4096);
    // The size counts the terminator, so longer text is cut to 4095 characters.
    LRESULT length = Send(control, WM_GETTEXT, text.size(), (LPARAM)text.data(), kReadTimeoutMs);
    return std::string(text.data(), length > 0 ? (size_t)length : 0);
}

long PanelView::ItemCount(int comboId) const {
    bool answered = false;
    LRESULT count =
        Send(GetDlgItem(m_dialog, comboId), CB_GETCOUNT, 0, 0, kReadTimeoutMs, &answered);
    return answered ? (long)count : -1;
}

double PanelView::SentRoundTripMs(DWORD timeoutMs) const {
    const double start = NowMs();
    bool answered = false;
    Send(m_dialog, WM_NULL, 0, 0, timeoutMs, &answered);
    return answered ? NowMs() - start : -1;
}

double PanelView::QueuedRoundTripMs(DWORD timeoutMs) {
    // Saved before the first probe only; later the dialog holds a probe id.
    if (m_originalDefId < 0)
        m_originalDefId = Send(m_dialog, DM_GETDEFID, 0, 0, kReadTimeoutMs);
    // Goes 0, 0x7F01, 0x7F02, 0x7F01; a repeated id would match before the new message was
    // handled.
    m_token = m_token == kProbeIds[0] ? kProbeIds[1] : kProbeIds[0];
    const double start = NowMs();
    if (!PostMessageA(m_dialog, DM_SETDEFID, m_token, 0))
        return -1;
    // Sent queries overtake the posted message, so they return the old id until its turn comes.
    const bool handled =
        WaitUntil([&] { return LOWORD(Send(m_dialog, DM_GETDEFID, 0, 0, timeoutMs)) == m_token; },
                  timeoutMs, 1);
    return handled ? NowMs() - start : -1;
}

void PanelView::RestoreDefaultId() {
    if (m_originalDefId < 0)
        return;
    Send(m_dialog, DM_SETDEFID,
         HIWORD(m_originalDefId) == DC_HASDEFID ? LOWORD(m_originalDefId) : 0, 0, kReadTimeoutMs);
    m_originalDefId = -1;
}
