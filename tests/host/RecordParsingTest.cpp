/*
 * Checks the readers that turn a payload, given as a pointer and a size, into a text, a track list
 * or drive items. Each test copies its bytes into a Payload first, so that a reader relying on a
 * terminator that isn't there runs off the block. Most tests are tables: a case struct, a fixture
 * taking it as parameter, one body and the rows. The track list is also read with allocations
 * counted and made to fail, which fixes both its cost and what it keeps when memory runs out.
 */
#include "AllocationProbe.h"
#include "RecordParsing.h"
#include "XDoubleZeroString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The payload in a heap block of exactly its size (null when empty), so that AddressSanitizer
// reports any read past its end.
class Payload {
public:
    // No terminator is added. An empty payload allocates nothing, so the readers are also tried
    // with a null pointer and size 0.
    explicit Payload(const std::string& bytes) : m_size(bytes.size()) {
        if (m_size > 0) {
            m_bytes.reset(new char[m_size]);
            std::memcpy(m_bytes.get(), bytes.data(), m_size);
        }
    }
    const void* Data() const { return m_bytes.get(); }
    size_t Size() const { return m_size; }

private:
    std::unique_ptr<char[]> m_bytes;
    size_t m_size;
};

// Keeps embedded NULs, at which a string made from the bare literal would end. The size leaves out
// the literal's own closing NUL, so Bytes("a\0bc", 4) really is unterminated.
std::string Bytes(const char* text, size_t size) {
    return std::string(text, size);
}

struct TextCase {
    std::string payload;
    std::string expected;
};

class RecordTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordTextTest, TakesBytesUpToTheFirstNulOrTheEnd) {
    const Payload payload(GetParam().payload);
    const CString text = RecordText(payload.Data(), payload.Size());
    // Built from GetLength() and not up to a NUL, so a NUL wrongly taken into the text would show
    // as a difference.
    EXPECT_EQ(GetParam().expected,
              std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength())));
}

// What follows the first NUL is dropped, as with "title\0junk", and bytes above 0x7F come through
// unchanged.
INSTANTIATE_TEST_SUITE_P(Payloads, RecordTextTest,
                         ::testing::Values(TextCase{"", ""}, TextCase{Bytes("\0", 1), ""},
                                           TextCase{"no terminator", "no terminator"},
                                           TextCase{Bytes("song.mp3\0", 9), "song.mp3"},
                                           TextCase{Bytes("title\0junk", 10), "title"},
                                           TextCase{Bytes("\0after", 6), ""},
                                           TextCase{"\x82\xA0\x82\xA2", "\x82\xA0\x82\xA2"}));

using Items = std::vector<std::string>;

struct TrackCase {
    std::string payload;
    Items expected;
};

class ReadTrackListTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(ReadTrackListTest, ReadsAsIfTwoNulsFollowed) {
    const Payload payload(GetParam().payload);
    XDoubleZeroString list;
    EXPECT_TRUE(ReadTrackList(payload.Data(), payload.Size(), list));
    Items items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.emplace_back(list.GetAt(i));
    EXPECT_EQ(GetParam().expected, items);
}

// An empty item ends the list, so in "a\0\0b" the "b" is never reached. "a\0bc" lacks both closing
// NULs and still gives two items.
INSTANTIATE_TEST_SUITE_P(Payloads, ReadTrackListTest,
                         ::testing::Values(TrackCase{Bytes("\0\0", 2), {}},
                                           TrackCase{Bytes("\0", 1), {}}, TrackCase{"", {}},
                                           TrackCase{Bytes("a\0bc\0\0", 6), {"a", "bc"}},
                                           TrackCase{Bytes("a\0bc\0", 5), {"a", "bc"}},
                                           TrackCase{Bytes("a\0bc", 4), {"a", "bc"}},
                                           TrackCase{"single", {"single"}},
                                           TrackCase{Bytes("a\0\0b\0\0", 6), {"a"}},
                                           TrackCase{Bytes("a\0\0b", 4), {"a"}}));

TEST(ReadTrackListTest, AppendsToTheList) {
    const Payload payload(Bytes("x\0", 2));
    XDoubleZeroString list;
    list.AddString("held");
    EXPECT_TRUE(ReadTrackList(payload.Data(), payload.Size(), list));
    ASSERT_EQ(2, list.GetCount());
    EXPECT_STREQ("held", list.GetAt(0));
    EXPECT_STREQ("x", list.GetAt(1));
}

TEST(ReadTrackListTest, ReadsAWellTerminatedPayloadInPlace) {
    const Payload payload(Bytes("a\0bc\0\0", 6));
    XDoubleZeroString list;
    // Declared after the payload and the list, so that only the allocations of the read itself are
    // counted.
    ScopedAllocationCounter counter;
    EXPECT_TRUE(ReadTrackList(payload.Data(), payload.Size(), list));
    // Two item copies and the list's storage; no copy of the payload.
    EXPECT_EQ(3, counter.Allocations());
    EXPECT_EQ(2, list.GetCount());
}

struct TrackFailureCase {
    int failingAllocation;
    Items kept;
};

class ReadTrackListFailureTest : public ::testing::TestWithParam<TrackFailureCase> {};

TEST_P(ReadTrackListFailureTest, OutOfMemoryAnswersFalseWithItemsReadSoFar) {
    // Doesn't end in two NULs, so the reader has to make a terminated copy, and that copy is the
    // first allocation that can fail.
    const Payload payload(Bytes("one\0two\0three", 13));
    XDoubleZeroString list;
    {
        // Allocation 1 is the terminated copy, 2 and 3 the first item, 4 the second.
        ScopedAllocationFailure failure(GetParam().failingAllocation);
        EXPECT_FALSE(ReadTrackList(payload.Data(), payload.Size(), list));
    }
    // Gathered once the failure's scope has closed, so that the allocations made here can't be the
    // ones that fail.
    Items items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.emplace_back(list.GetAt(i));
    EXPECT_EQ(GetParam().kept, items);
}

// Allocation 5 falls on the third item, so "one" and "two" are kept. A failure at 1 or 2 comes
// before any item is in the list.
INSTANTIATE_TEST_SUITE_P(Failures, ReadTrackListFailureTest,
                         ::testing::Values(TrackFailureCase{1, {}}, TrackFailureCase{2, {}},
                                           TrackFailureCase{4, {"one"}},
                                           TrackFailureCase{5, {"one", "two"}}));

struct DriveCase {
    std::string payload;
    std::vector<std::string> texts;
    std::vector<long> data;
};

class ReadDriveItemsTest : public ::testing::TestWithParam<DriveCase> {};

// Unlike in the texts above, a NUL ends nothing here: it gives an item with empty text and data 0,
// and the bytes after it are still read.
TEST_P(ReadDriveItemsTest, GivesOneItemPerByte) {
    const DriveCase& c = GetParam();
    const Payload payload(c.payload);
    const std::vector<DriveItem> items = ReadDriveItems(payload.Data(), payload.Size());
    std::vector<std::string> texts;
    std::vector<long> data;
    for (const DriveItem& item : items) {
        texts.emplace_back(static_cast<const char*>(item.text),
                           static_cast<size_t>(item.text.GetLength()));
        data.push_back(item.data);
    }
    EXPECT_EQ(c.texts, texts);
    EXPECT_EQ(c.data, data);
}

// The data is the byte as a signed char, so "C" gives 67 but \x80 gives -128 and \xFF gives -1.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ReadDriveItemsTest,
    ::testing::Values(DriveCase{"", {}, {}}, DriveCase{"CD", {"C:", "D:"}, {67, 68}},
                      DriveCase{"AZ", {"A:", "Z:"}, {65, 90}},
                      DriveCase{Bytes("\0C", 2), {"", "C:"}, {0, 67}},
                      DriveCase{"\x80\xFF\x7F", {"\x80:", "\xFF:", "\x7F:"}, {-128, -1, 127}}));

} // namespace
