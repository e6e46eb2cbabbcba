/*
 * Watches the trackbar messages that set a range or a tick frequency and keeps the number of
 * automatic marks they lead to within kMostTics. GuardSliderTics installs TicGuard as a window
 * subclass. The frequency in force lives in the subclass's reference data, so each change is
 * stored by calling SetWindowSubclass again with the same id.
 */
#include "SliderTicGuard.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kGuardId = 0x5447; // one guard per slider
// A new trackbar marks every position.
constexpr DWORD_PTR kInitialFrequency = 1;

long long Span(long long low, long long high) {
    return high > low ? high - low : 0;
}

// The frequency to use with that span: the one asked for, or the smallest that keeps the marks
// within bound. 0 (no automatic marks) stays 0.
DWORD_PTR BoundedFrequency(long long span, DWORD_PTR frequency) {
    if (frequency == 0 || span / (long long)frequency <= kMostTics)
        return frequency;
    // A span of 1,000,000 at frequency 1 gives 1,000,000 / 250,000 + 1 = 5, so 200,000 marks.
    return (DWORD_PTR)(span / kMostTics + 1);
}

LRESULT CALLBACK TicGuard(HWND slider, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR frequency) {
    // Both ends are read with DefSubclassProc, which asks the trackbar itself without passing
    // through this guard again.
    const auto low = [slider] { return (long long)DefSubclassProc(slider, TBM_GETRANGEMIN, 0, 0); };
    const auto high = [slider] {
        return (long long)DefSubclassProc(slider, TBM_GETRANGEMAX, 0, 0);
    };
    // Stays -1 for messages that leave the range alone; Span never returns a negative number, so
    // the two cannot be confused.
    long long span = -1;
    switch (message) {
    case TBM_SETTICFREQ:
        frequency = BoundedFrequency(Span(low(), high()), wParam);
        SetWindowSubclass(slider, TicGuard, kGuardId, frequency);
        return DefSubclassProc(slider, message, frequency, lParam);
    case TBM_SETRANGE:
        span = Span((SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam));
        break;
    case TBM_SETRANGEMIN:
        span = Span((LONG)lParam, high());
        break;
    case TBM_SETRANGEMAX:
        span = Span(low(), (LONG)lParam);
        break;
    case WM_NCDESTROY:
        // A subclass must be removed before its window is gone, and this is the window's last
        // message.
        RemoveWindowSubclass(slider, TicGuard, kGuardId);
        break;
    default:
        break;
    }
    const DWORD_PTR bounded = span < 0 ? frequency : BoundedFrequency(span, frequency);
    if (bounded != frequency) {
        DefSubclassProc(slider, TBM_SETTICFREQ, bounded, 0);
        SetWindowSubclass(slider, TicGuard, kGuardId, bounded);
    }
    return DefSubclassProc(slider, message, wParam, lParam);
}

} // namespace

// Call this before a tick frequency is set on the slider, because the guard starts from the
// initial frequency of 1.
void GuardSliderTics(HWND slider) {
    SetWindowSubclass(slider, TicGuard, kGuardId, kInitialFrequency);
}
