/*
 * Supplies the clock factor, service second, Last.fm address and browser switch in two variants
 * chosen by QC_TEST_SEAMS: read from the environment, or fixed.
 */
#include "TestSeams.h"

#include "LastFmClient.h"

#ifdef QC_TEST_SEAMS

#include <windows.h>

#include <cstdlib>

namespace {

// A value out of range is not clamped but replaced: with most 100, "500" gives the fallback, as
// does "abc", which _wtoi reads as 0.
int NumberFromEnvironment(const wchar_t* name, int fallback, int most) {
    wchar_t text[16] = L"";
    const DWORD length = GetEnvironmentVariableW(name, text, 16);
    // 0 means unset or empty; 16 or more is the size needed for a text that did not fit.
    if (length == 0 || length >= 16)
        return fallback;
    const int number = _wtoi(text);
    return number >= 1 && number <= most ? number : fallback;
}

} // namespace

int TestClockFactor() {
    // Read once, at the first call; a later change of the variable has no effect.
    static const int factor = NumberFromEnvironment(L"QC_TEST_CLOCK_FACTOR", 1, 100);
    return factor;
}

std::chrono::milliseconds ServiceSecond() {
    static const int ms = NumberFromEnvironment(L"QC_TEST_SERVICE_SECOND_MS", 1000, 1000);
    return std::chrono::milliseconds(ms);
}

std::string LastFmRoot() {
    const char* root = std::getenv("QC_TEST_LASTFM_ROOT");
    return root ? root : kLastFmApiRoot;
}

bool BrowserOpens() {
    // The variable's presence decides, not its value: "0" keeps the browser shut too.
    return std::getenv("QC_TEST_NO_BROWSER") == nullptr;
}

#else

// Nothing of the tests' is read: not even the names are in the program.
int TestClockFactor() {
    return 1;
}

std::chrono::milliseconds ServiceSecond() {
    return std::chrono::seconds(1);
}

std::string LastFmRoot() {
    return kLastFmApiRoot;
}

bool BrowserOpens() {
    return true;
}

#endif
