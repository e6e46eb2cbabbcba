// The history's times written and read back: UTC, ISO 8601, and the forms a user types.
#include "UtcTime.h"

#include <gtest/gtest.h>

namespace {

TEST(UtcTime, WritesIsoUtc) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},         {1033410600, "2002-09-30T18:30:00Z"},
        {951782400, "2000-02-29T00:00:00Z"}, {1767225599, "2025-12-31T23:59:59Z"},
        {-1, "1969-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtcText(c.seconds), c.text) << c.seconds;
        std::int64_t back = 0;
        if (c.seconds >= 0) {
            ASSERT_TRUE(ReadUtcTime(c.text, back)) << c.text;
            EXPECT_EQ(back, c.seconds) << c.text;
        }
    }
}

TEST(UtcTime, ReadsWhatAUserTypesAndNothingElse) {
    const struct {
        const char* text;
        bool valid;
        std::int64_t seconds;
    } cases[] = {
        {"1767225600", true, 1767225600},
        {"2026-01-01", true, 1767225600},
        {"2026-01-01Z", true, 1767225600},
        {"2026-01-01T12:30", true, 1767225600 + 45000},
        {"2026-01-01 12:30:15", true, 1767225600 + 45015},
        {"2026-01-01T12:30:15Z", true, 1767225600 + 45015},
        {"2024-02-29", true, 1709164800},
        {"2023-02-29", false, 0},
        {"2026-13-01", false, 0},
        {"2026-00-10", false, 0},
        {"2026-01-32", false, 0},
        {"2026-01-01T24:00", false, 0},
        {"2026-01-01T12:60", false, 0},
        {"2026-01-01T12", false, 0},
        {"2026-1-1", false, 0},
        {"2026-01-01x", false, 0},
        {"yesterday", false, 0},
        {"", false, 0},
        {"-5", false, 0},
        {"1e9", false, 0},
        {"9999999999999", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t seconds = 0;
        EXPECT_EQ(ReadUtcTime(c.text, seconds), c.valid) << c.text;
        if (c.valid)
            EXPECT_EQ(seconds, c.seconds) << c.text;
    }
}

} // namespace
