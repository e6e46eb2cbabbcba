#include "PanelProbe.h"

#include <cstdio>

#include "Clock.h"

namespace {

constexpr DWORD kPauseMs = 10;

// Wine shows the host's files on drive Z:; on Windows there is no such file and no figure.
std::string LoadAverage() {
    char one[16] = "", five[16] = "";
    if (FILE* file = fopen("Z:\\proc\\loadavg", "r")) {
        if (fscanf(file, "%15s %15s", one, five) != 2)
            one[0] = '\0';
        fclose(file);
    }
    return one[0] ? std::string(one) + " " + five : std::string();
}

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
            Note(dialog, start, NowMs() - start, answered);
        }
        Sleep(kPauseMs);
    }
}

void PanelProbe::Note(HWND dialog, double start, double ms, bool answered) {
    // A panel that closed meanwhile, or is closing, answers nothing at once, and that is no
    // fault; a probe unanswered is one that waited out its whole time limit.
    const bool stillThere = IsWindow(dialog) && m_dialog == dialog && ms >= kTimeLimitMs;
    if (!answered && !stillThere)
        return;
    const bool late = ms >= kLateMs;
    const Figures::Late noted{start, ms, answered, late ? LoadAverage() : std::string()};
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_figures.probes;
    m_figures.unanswered += !answered;
    if (answered && ms > m_figures.worstMs) {
        m_figures.worstMs = ms;
        m_figures.worstSentAtMs = start;
    }
    if (late && (++m_figures.late <= (long)kKeptLate || !answered))
        m_figures.kept.push_back(noted);
}
