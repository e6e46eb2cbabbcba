/*
 * Prints message sequences and compares a recorded one with an expected one, in order and field by
 * field; a failure carries the index of the first difference and both lists.
 */
#include "MessageSequence.h"

#include <cstdio>

std::string Describe(const MessageSequence& messages) {
    std::string out;
    char line[96];
    for (const RecordedMessage& m : messages) {
        snprintf(line, sizeof line, "  {0x%04X, wParam 0x%llX, lParam 0x%llX}\n", m.message,
                 (unsigned long long)m.wParam, (unsigned long long)m.lParam);
        out += line;
    }
    return out.empty() ? "  (none)\n" : out;
}

::testing::AssertionResult SameSequence(const MessageSequence& expected,
                                        const MessageSequence& recorded) {
    if (recorded == expected)
        return ::testing::AssertionSuccess();
    // When one sequence is the beginning of the other, the loop stops at the shorter length: three
    // expected messages of which the first two were recorded give 2.
    size_t first = 0;
    while (first < expected.size() && first < recorded.size() && expected[first] == recorded[first])
        ++first;
    return ::testing::AssertionFailure()
           << "the sequences differ from message " << first << " on\nexpected:\n"
           << Describe(expected) << "recorded:\n"
           << Describe(recorded);
}
