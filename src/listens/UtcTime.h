// Times of the history as people and programs write them: UTC, ISO 8601, to the second.
#pragma once

#include <cstdint>
#include <string>

// "2026-01-01T12:00:00Z" for seconds since 1970.
std::string UtcText(std::int64_t seconds);

// Seconds since 1970 of a time given as those seconds ("1767225600") or in UTC as a date
// ("2026-01-01"), a date and time to the minute or second ("2026-01-01T12:00",
// "2026-01-01 12:00:00"), with or without a final Z. False for anything else.
bool ReadUtcTime(const std::string& text, std::int64_t& seconds);
