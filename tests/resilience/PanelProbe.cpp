#include "PanelProbe.h"

#include "Waiting.h"

namespace {

constexpr DWORD kPauseMs = 10;

} // namespace

PanelProbe::PanelProbe() : m_thread([this] { Run(); }) {}

PanelProbe::~PanelProbe() {
    m_stop = true;
    m_thread.join();
}

PanelProbe::Figures PanelProbe::Read() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_figures;
}

void PanelProbe::Run() {
    while (!m_stop) {
        HWND dialog = m_dialog;
        if (dialog != nullptr) {
            const double start = NowMs();
            DWORD_PTR result = 0;
            const bool answered =
                SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kTimeLimitMs, &result) != 0;
            const double ms = NowMs() - start;
            // A panel that closed meanwhile, or is closing, answers nothing at once, and that is
            // no fault; a probe unanswered is one that waited out its whole time limit.
            const bool stillThere = IsWindow(dialog) && m_dialog == dialog && ms >= kTimeLimitMs;
            std::lock_guard<std::mutex> lock(m_mutex);
            if (answered) {
                ++m_figures.probes;
                if (ms > m_figures.worstMs) {
                    m_figures.worstMs = ms;
                    m_figures.worstSentAtMs = start;
                }
            } else if (stillThere) {
                ++m_figures.probes;
                ++m_figures.unanswered;
            }
        }
        Sleep(kPauseMs);
    }
}
