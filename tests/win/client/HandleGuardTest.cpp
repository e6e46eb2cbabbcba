// The guard closes what it holds once, at the end of its scope, and holds nothing for either
// of the API's "no handle" values.
#include "HandleGuard.h"

#include <gtest/gtest.h>

namespace {

bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(HandleGuard, ClosesItsHandleAtTheEndOfItsScope) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    {
        const HandleGuard guard(event);
        EXPECT_TRUE(guard.Valid());
        EXPECT_EQ(guard.Get(), event);
        EXPECT_TRUE(IsOpen(event));
    }
    EXPECT_FALSE(IsOpen(event));
}

TEST(HandleGuard, HoldsNothingForEitherNoHandleValue) {
    for (const HANDLE none : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
        const HandleGuard guard(none);
        EXPECT_FALSE(guard.Valid()) << none;
    }
    // A file that cannot be opened gives INVALID_HANDLE_VALUE, an event that cannot be made null.
    const HandleGuard missing(CreateFileW(L"C:\\no-such-folder\\no-such-file", GENERIC_READ, 0,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing.Valid());
}

} // namespace
