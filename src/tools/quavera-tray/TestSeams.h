// What the end-to-end tests may change in a build with the tests, through the environment:
// the listen rule's clock sped up (QC_TEST_CLOCK_FACTOR: a track of 4 s at 10 is judged as one
// of 40 s), the length of the services' seconds for their waits (QC_TEST_SERVICE_SECOND_MS),
// Last.fm's address (QC_TEST_LASTFM_ROOT) and a browser left shut, its page's address told to
// the debug output instead (QC_TEST_NO_BROWSER). A release build has none: there all are the
// real ones.
#pragma once

#include <chrono>
#include <string>

// 1 unless a test build is told otherwise.
int TestClockFactor();
std::chrono::milliseconds ServiceSecond();
std::string LastFmRoot();
// False when the page goes to the debug output instead.
bool BrowserOpens();
