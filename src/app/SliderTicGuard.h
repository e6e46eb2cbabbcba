// Another program can send the position slider a range and a tick frequency that together ask
// for tens of millions of tick marks; Wine's trackbar then works for seconds, or writes past
// what it could allocate and the panel crashes. The slider keeps at most kMostTics marks: a
// frequency that would give more is raised (before a range change too, so the range itself
// always applies). The panel's own longest range, an item of 2^31 ms in marks every 10 s,
// stays below the bound and is never changed.
#pragma once
#include <windows.h>

constexpr long long kMostTics = 250000;

void GuardSliderTics(HWND slider);
