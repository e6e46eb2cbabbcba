// What the end-to-end tests may change in a build with the tests, through the environment:
// the listen rule's clock sped up (QC_TEST_CLOCK_FACTOR: a track of 4 s at 10 is judged as one
// of 40 s), and the length of the services' seconds for their waits (QC_TEST_SERVICE_SECOND_MS).
// A release build has neither: there both are the real ones.
#pragma once

#include <chrono>

// 1 unless a test build is told otherwise.
int TestClockFactor();
std::chrono::milliseconds ServiceSecond();
