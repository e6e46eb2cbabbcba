/*
 * Checks a list of C strings that can be written as one buffer, each item ending in a NUL and an
 * extra NUL closing the list, and read back from such a buffer. ItemsOf and BufferOf turn a list
 * into values that gtest can compare, and parameterized tests run them over tables. Other tests
 * cover how long a built buffer lives and what the list keeps when memory runs out. Those count or
 * fail allocations within a scope, so they depend on the exact number and order of allocations in
 * the list.
 */
#include "AllocationProbe.h"
#include "MemoryException.h"
#include "XDoubleZeroString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets the tests see which buffer the list holds.
class InspectableList : public XDoubleZeroString {
public:
    const char* HeldBuffer() const { return m_pBuffer; }
};

std::vector<std::string> ItemsOf(const XDoubleZeroString& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.emplace_back(list.GetAt(i));
    return items;
}

// Takes a non-const list because each call builds a new buffer and ends the life of the one
// before. The length is needed since the text holds NULs, at which a plain C string would stop.
std::string BufferOf(XDoubleZeroString& list) {
    const char* buffer = list.GetDoubleZeroString();
    return std::string(buffer, static_cast<size_t>(list.GetDoubleZeroStringLength()));
}

using Items = std::vector<std::string>;

struct WriteCase {
    Items items;
    std::string expectedBuffer;
    Items readBack;
};

class XDoubleZeroStringWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(XDoubleZeroStringWriteTest, WritesTheFormAndReadsItBack) {
    const WriteCase& c = GetParam();
    XDoubleZeroString list;
    for (const std::string& item : c.items)
        ASSERT_TRUE(list.AddString(item.c_str()));
    // Each item counts its bytes plus a NUL, and one NUL closes the list: "ab" and "d" make 3 + 2
    // + 1 = 6. An empty list still takes 2. This is asserted first because BufferOf reads as many
    // bytes as the length says.
    ASSERT_EQ(static_cast<int>(c.expectedBuffer.size()), list.GetDoubleZeroStringLength());
    EXPECT_EQ(c.expectedBuffer, BufferOf(list));

    XDoubleZeroString reader;
    // The reader gets no length and stops at the first empty item, so "a", "", "b" comes back as
    // "a" alone.
    EXPECT_TRUE(reader.AddDoubleZeroString(list.GetDoubleZeroString()));
    EXPECT_EQ(c.readBack, ItemsOf(reader));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, XDoubleZeroStringWriteTest,
    ::testing::Values(
        WriteCase{{}, std::string(2, '\0'), {}},
        WriteCase{{"ab", "d"}, std::string("ab\0d\0\0", 6), {"ab", "d"}},
        WriteCase{{"x"}, std::string("x\0\0", 3), {"x"}},
        // An empty item ends the list for a reader.
        WriteCase{{"a", "", "b"}, std::string("a\0\0b\0\0", 6), {"a"}},
        WriteCase{{""}, std::string(2, '\0'), {}},
        // Lengths count bytes: a double-byte character counts 2.
        WriteCase{{"\x82\xA0", "c"}, std::string("\x82\xA0\0c\0\0", 6), {"\x82\xA0", "c"}}));

struct ReadCase {
    std::string buffer;
    Items expected;
};

class XDoubleZeroStringReadTest : public ::testing::TestWithParam<ReadCase> {};

// A NUL at the very start means an empty list, and what follows it, such as "stale", is not taken.
TEST_P(XDoubleZeroStringReadTest, AppendsItemsUpToTheClosingNul) {
    const ReadCase& c = GetParam();
    XDoubleZeroString list;
    EXPECT_TRUE(list.AddDoubleZeroString(c.buffer.c_str()));
    EXPECT_EQ(c.expected, ItemsOf(list));
}

INSTANTIATE_TEST_SUITE_P(Buffers, XDoubleZeroStringReadTest,
                         ::testing::Values(ReadCase{std::string("\0", 1), {}},
                                           ReadCase{std::string("\0stale\0\0", 8), {}},
                                           ReadCase{std::string("x\0\0", 3), {"x"}},
                                           ReadCase{std::string("one\0two\0three\0\0", 15),
                                                    {"one", "two", "three"}}));

TEST(XDoubleZeroStringTest, ReadingAppendsAfterHeldItems) {
    // The literal's own terminating NUL closes the list.
    const char buffer[] = "p\0q\0";
    XDoubleZeroString list;
    ASSERT_TRUE(list.AddString("first"));
    EXPECT_TRUE(list.AddDoubleZeroString(buffer));
    EXPECT_TRUE(list.AddDoubleZeroString(buffer));
    EXPECT_EQ((Items{"first", "p", "q", "p", "q"}), ItemsOf(list));
}

TEST(XDoubleZeroStringTest, GetAtOutsideTheItemsIsNull) {
    XDoubleZeroString list;
    EXPECT_EQ(nullptr, list.GetAt(0));
    EXPECT_EQ(nullptr, list.GetAt(-1));
    list.AddString("a");
    list.AddString("b");
    EXPECT_STREQ("b", list.GetAt(1));
    // The smallest int is written as a difference because 2147483648 does not fit an int.
    for (int index : {-1, -2147483647 - 1, 2, 3, 2147483647})
        EXPECT_EQ(nullptr, list.GetAt(index)) << index;
}

TEST(XDoubleZeroStringTest, BuiltBufferIsASnapshot) {
    XDoubleZeroString list;
    list.AddString("ab");
    const std::string before = BufferOf(list);
    const char* buffer = list.GetDoubleZeroString();
    list.AddString("cd");
    // The length follows the items at once, 3 + 3 + 1 = 7, while the built buffer still has its 4
    // bytes. Pair the length only with a buffer built after the last add.
    EXPECT_EQ(7, list.GetDoubleZeroStringLength());
    EXPECT_EQ(before, std::string(buffer, 4));
}

TEST(XDoubleZeroStringTest, NextBuildFreesThePreviousBuffer) {
    InspectableList list;
    list.AddString("a");
    const char* first = list.GetDoubleZeroString();
    list.AddString("bc");
    // Starts after the add, so that only the build is counted: one new buffer made, one old buffer
    // freed. The pointer in first is dead after that build.
    ScopedAllocationCounter counter;
    const char* second = list.GetDoubleZeroString();
    EXPECT_EQ(1, counter.Allocations());
    EXPECT_EQ(1, counter.Deletions());
    EXPECT_NE(first, second);
    EXPECT_EQ(second, list.HeldBuffer());
    EXPECT_EQ(std::string("a\0bc\0\0", 6), std::string(second, 6));
}

TEST(XDoubleZeroStringTest, ClearDropsItemsAndBuffer) {
    InspectableList list;
    list.AddString("a");
    list.AddString("b");
    list.GetDoubleZeroString();
    {
        ScopedAllocationCounter counter;
        list.Clear();
        EXPECT_EQ(4, counter.Deletions()); // two items, their slots, the buffer
    }
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(nullptr, list.HeldBuffer());
    EXPECT_EQ(2, list.GetDoubleZeroStringLength());
    EXPECT_EQ(nullptr, list.GetAt(0));
}

// The first add copies the string and grows the slots: allocation 1 or 2 can fail; the 17th add
// grows the slots again (step 16).
struct AddFailureCase {
    int itemsBefore;
    // Counted from 1 within the failing add: 1 is the copy of the string, 2 the growth of the
    // slots. With 3 items there is still room, so only 1 applies.
    int failingAllocation;
};

class XDoubleZeroStringAddFailureTest : public ::testing::TestWithParam<AddFailureCase> {};

TEST_P(XDoubleZeroStringAddFailureTest, AddStringAnswersFalseAndKeepsEarlierItems) {
    const AddFailureCase& c = GetParam();
    XDoubleZeroString list;
    Items expected;
    for (int i = 0; i < c.itemsBefore; ++i) {
        expected.push_back("item" + std::to_string(i));
        ASSERT_TRUE(list.AddString(expected.back().c_str()));
    }
    {
        ScopedAllocationFailure failure(c.failingAllocation);
        EXPECT_FALSE(list.AddString("lost"));
    }
    EXPECT_EQ(expected, ItemsOf(list));
    EXPECT_TRUE(list.AddString("later"));
    EXPECT_EQ(c.itemsBefore + 1, list.GetCount());
}

INSTANTIATE_TEST_SUITE_P(Failures, XDoubleZeroStringAddFailureTest,
                         ::testing::Values(AddFailureCase{0, 1}, AddFailureCase{0, 2},
                                           AddFailureCase{3, 1}, AddFailureCase{16, 1},
                                           AddFailureCase{16, 2}));

TEST(XDoubleZeroStringTest, AddStringSurvivesNoRoomForTheException) {
    XDoubleZeroString list;
    list.AddString("kept");
    {
        ScopedAllocationFailure failure(1, 3);
        EXPECT_FALSE(list.AddString("lost"));
    }
    EXPECT_EQ((Items{"kept"}), ItemsOf(list));
}

TEST(XDoubleZeroStringTest, ReadingStopsAtTheItemThatFailed) {
    XDoubleZeroString list;
    // Allocations: "one" (string + slots), "two" (string), "three" (string): fail the 4th.
    {
        ScopedAllocationFailure failure(4);
        // Items added before the failure stay, and reading does not go on to "four".
        EXPECT_FALSE(list.AddDoubleZeroString("one\0two\0three\0four\0"));
    }
    EXPECT_EQ((Items{"one", "two"}), ItemsOf(list));
}

TEST(XDoubleZeroStringTest, BuildFailureReachesTheCallerWithTheBufferDropped) {
    InspectableList list;
    list.AddString("a");
    list.GetDoubleZeroString();
    // Declared outside the try block so that the failure scope has ended before the checks and the
    // last build allocate.
    CMemoryException* caught = nullptr;
    try {
        ScopedAllocationFailure failure(1);
        list.GetDoubleZeroString();
    } catch (CMemoryException* e) {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    // The exception arrives as a pointer, so the catcher has to release it, through its own
    // Delete.
    caught->Delete();
    // No pointer to a freed buffer may remain. The items survive, so the next build can succeed.
    EXPECT_EQ(nullptr, list.HeldBuffer());
    EXPECT_EQ((Items{"a"}), ItemsOf(list));
    EXPECT_EQ(std::string("a\0\0", 3), BufferOf(list));
}

} // namespace
