// A sequence of messages as a window received them, {message, wParam, lParam} each, and its
// comparison with the sequence a test expects: on a mismatch both are printed in full, so the
// first difference shows in its context.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const RecordedMessage& o) const {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

using MessageSequence = std::vector<RecordedMessage>;

// One line per message; "(none)" for an empty sequence.
std::string Describe(const MessageSequence& messages);

// Use as EXPECT_TRUE(SameSequence(expected, recorded)).
::testing::AssertionResult SameSequence(const MessageSequence& expected,
                                        const MessageSequence& recorded);
