/*
 * Holds down the number of automatic tick marks on a trackbar by raising the tick frequency when
 * the range is too wide for it. WindowProc watches the messages that set the range or the
 * frequency. A raised frequency stays when the range shrinks again.
 */
#include "Controls.h"

namespace {

long long Span(long long low, long long high) {
    return high > low ? high - low : 0;
}

// The frequency to use with that span: the one asked for, or the smallest that keeps the marks
// within bound. 0 (no automatic marks) stays 0.
DWORD_PTR BoundedFrequency(long long span, DWORD_PTR frequency) {
    if (frequency == 0 || span / (long long)frequency <= CSliderCtrl::kMostTics)
        return frequency;
    // The + 1 makes up for the rounding down: with a bound of 100, a span of 1050 gives 11 and 95
    // marks, where 10 would give 105.
    return (DWORD_PTR)(span / CSliderCtrl::kMostTics + 1);
}

} // namespace

LRESULT CSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TBM_SETTICFREQ) {
        m_ticFrequency = BoundedFrequency(Span(RangeMin(), RangeMax()), wParam);
        return DefWindowProc(message, m_ticFrequency, lParam);
    }
    const long long span = SpanAfter(message, lParam);
    const DWORD_PTR bounded = span < 0 ? m_ticFrequency : BoundedFrequency(span, m_ticFrequency);
    if (bounded != m_ticFrequency) {
        // Sent ahead of the new range, so the control does not lay out that range at the old
        // frequency.
        DefWindowProc(TBM_SETTICFREQ, bounded, 0);
        m_ticFrequency = bounded;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

long long CSliderCtrl::SpanAfter(UINT message, LPARAM lParam) {
    switch (message) {
    case TBM_SETRANGE:
        return Span((SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam));
    case TBM_SETRANGEMIN:
        return Span((LONG)lParam, RangeMax());
    case TBM_SETRANGEMAX:
        return Span(RangeMin(), (LONG)lParam);
    default:
        return -1;
    }
}
