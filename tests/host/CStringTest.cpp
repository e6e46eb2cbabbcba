/*
 * Checks CString's bytes, length, buffer access and formatting, then its behaviour when memory
 * runs out. Text is compared as raw bytes, with values above 0x7F and an embedded NUL among the
 * cases. The out-of-memory tests arm the probe just around the statement that must fail and catch
 * CMemoryException by pointer, which the catcher gives back through Delete().
 */
#include "AllocationProbe.h"
#include "CString.h"
#include "MemoryException.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CStringTest, HoldsBytesAndLength) {
    CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ("", empty);

    // Three bytes: x is no hex digit, so it ends the escape before it.
    CString text("\x82\xA0x");
    EXPECT_EQ(3, text.GetLength());
    EXPECT_TRUE(text == "\x82\xA0x");
    EXPECT_TRUE(text != "\x82\xA0X");
    EXPECT_TRUE(text != "\x82\xA0");

    // With a length given, the embedded NUL is kept. Comparing 6 bytes covers the five characters
    // and the closing NUL.
    CString cut("ab\0cd", 5);
    EXPECT_EQ(5, cut.GetLength());
    EXPECT_EQ(0, std::memcmp("ab\0cd", static_cast<const char*>(cut), 6));

    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(text == "");
}

TEST(CStringTest, CopiesAreIndependent) {
    CString original("first");
    CString copy(original);
    CString assigned;
    assigned = original;
    // If the storage were shared, this change would show up in the copies.
    original = "second, longer";
    EXPECT_TRUE(copy == "first");
    EXPECT_TRUE(assigned == "first");
    EXPECT_TRUE(original == "second, longer");
    original = "x";
    EXPECT_EQ(1, original.GetLength());
    // The source points into the string's own storage, which must not be freed or cleared before
    // it has been read.
    original = static_cast<const char*>(original);
    EXPECT_TRUE(original == "x");
}

TEST(CStringTest, BufferIsFilledThenReleased) {
    CString text("keep");
    char* buffer = text.GetBuffer(10);
    EXPECT_STREQ("keep", buffer);
    // Writes 11 bytes with the NUL, so GetBuffer(10) must leave room for one more than asked.
    std::strcpy(buffer, "0123456789");
    // Without an argument the length is found from the NUL; the call with 3 below cuts the same
    // text to "012".
    text.ReleaseBuffer();
    EXPECT_TRUE(text == "0123456789");

    buffer = text.GetBuffer(0);
    text.ReleaseBuffer(3);
    EXPECT_TRUE(text == "012");

    CString fresh;
    // Even an empty string asked for 0 characters must hand out one writable byte for the NUL.
    buffer = fresh.GetBuffer(0);
    buffer[0] = '\0';
    fresh.ReleaseBuffer();
    EXPECT_TRUE(fresh.IsEmpty());
}

// Both values are passed for every format; printf rules let a format with one conversion ignore
// the second.
struct FormatCase {
    const char* format;
    int value1;
    int value2;
    const char* expected;
};

class CStringFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CStringFormatTest, WritesLikePrintf) {
    const FormatCase& c = GetParam();
    // The old text shows that Format replaces the content and does not append to it.
    CString text("previous text");
    text.Format(c.format, c.value1, c.value2);
    EXPECT_TRUE(text == c.expected) << static_cast<const char*>(text);
    EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), text.GetLength());
}

INSTANTIATE_TEST_SUITE_P(Formats, CStringFormatTest,
                         ::testing::Values(FormatCase{"%d", -42, 0, "-42"},
                                           FormatCase{"%02d:%02d", 3, 7, "03:07"},
                                           FormatCase{"%02d:%02d", 125, 59, "125:59"},
                                           FormatCase{"%c:", 'C', 0, "C:"},
                                           FormatCase{"%c:", 0xFF, 0, "\xFF:"},
                                           // A NUL character ends the text, as it would in C.
                                           FormatCase{"%c:", 0, 0, ""}));

TEST(CStringTest, OutOfMemoryThrowsAndKeepsTheText) {
    CString text("short");
    CMemoryException* caught = nullptr;
    try {
        // Only the first allocation, the longer storage, fails; the exception object can still be
        // allocated.
        ScopedAllocationFailure failure(1);
        text = "a text longer than the storage";
    } catch (CMemoryException* e) {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    caught->Delete();
    EXPECT_TRUE(text == "short");
}

TEST(CStringTest, OutOfMemoryWithoutRoomForTheExceptionStillThrows) {
    CMemoryException* caught = nullptr;
    try {
        // Fails the storage and then the exception object, so the exception must come from
        // somewhere other than the heap.
        ScopedAllocationFailure failure(1, 2);
        CString text("needs storage");
    } catch (CMemoryException* e) {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    caught->Delete();
    // The static fallback must survive Delete() and be usable again.
    try {
        ScopedAllocationFailure failure(1, 2);
        CString text("needs storage");
        FAIL() << "no exception";
    } catch (CMemoryException* e) {
        // The same address both times shows that one fixed object is reused.
        EXPECT_EQ(caught, e);
        e->Delete();
    }
}

} // namespace
