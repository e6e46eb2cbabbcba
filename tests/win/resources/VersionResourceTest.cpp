// The version resource of the built program: fixed part, strings in order, translation.
#include <gtest/gtest.h>
#include "ProgramResources.h"

namespace {

// Checks the version resource of the built program by two routes. The fixture loads the version
// block through the Win32 version API, and its tests look up the fixed part, the strings and the
// translation by path. Such lookups cannot show the order of the strings, so the last test walks
// the raw resource bytes node by node. Both routes compare with the same table of expected
// strings.
struct VersionString {
    const char* key;
    const char* value;
};

// Order matters here: StringKeysInTheirOrder compares the keys as a sequence, while the lookup
// test uses each key and value on its own.
const VersionString kStrings[] = {
    {"CompanyName", ""},
    {"FileDescription", "QuaveraControl MFC Application"},
    {"FileVersion", QC_VERSION_TEXT},
    {"InternalName", "QuaveraControl"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "QuaveraControl.EXE"},
    {"ProductName", "QuaveraControl Application"},
    {"ProductVersion", QC_VERSION_TEXT},
};

constexpr DWORD kVersion[] = {QC_VERSION_PARTS};
// Packs two 16-bit parts into one DWORD, as the fixed part stores them: parts 1, 2, 3, 4 give
// 0x00010002 here and 0x00030004 below.
constexpr DWORD kVersionMS = kVersion[0] << 16 | kVersion[1];
constexpr DWORD kVersionLS = kVersion[2] << 16 | kVersion[3];
// A fifth number would otherwise go unnoticed, since the packing reads just the first four.
static_assert(sizeof kVersion / sizeof kVersion[0] == 4, "four numbers");

class VersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = ProgramPath("QuaveraControl.exe");
        DWORD ignored = 0;
        // A size of 0 means no version information was found; the assertion then ends the test
        // before any query runs on an empty block.
        m_block.resize(::GetFileVersionInfoSizeA(path.c_str(), &ignored));
        ASSERT_FALSE(m_block.empty()) << path;
        ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, (DWORD)m_block.size(), m_block.data()));
    }
    // The returned pointer points into m_block, so it must not outlive the fixture or a resize. A
    // failed lookup gives null.
    void* Query(const std::string& path, UINT& length) {
        void* value = nullptr;
        length = 0;
        return ::VerQueryValueA(m_block.data(), path.c_str(), &value, &length) ? value : nullptr;
    }
    std::vector<uint8_t> m_block;
};

TEST_F(VersionResource, FixedPart) {
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query("\\", length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, kVersionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, kVersionLS);
    EXPECT_EQ(fixed->dwProductVersionMS, kVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, kVersionLS);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, static_cast<DWORD>(VS_FF_DEBUG));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST_F(VersionResource, EveryStringOfTheUsEnglishTable) {
    for (const VersionString& entry : kStrings) {
        UINT length = 0;
        const auto* value = static_cast<const char*>(
            Query(std::string("\\StringFileInfo\\040904B0\\") + entry.key, length));
        ASSERT_NE(value, nullptr) << entry.key;
        EXPECT_STREQ(value, entry.value) << entry.key;
    }
}

TEST_F(VersionResource, TranslationIsUsEnglishUnicode) {
    UINT length = 0;
    const auto* pair = static_cast<const WORD*>(Query("\\VarFileInfo\\Translation", length));
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(pair[0], 0x0409);
    // 1200 is 0x04B0, so the pair spells the table key 040904B0 used in the string lookups.
    EXPECT_EQ(pair[1], 1200);
}

// One node of the version block: length, value length, type, key, then value and children.
struct VersionNode {
    size_t begin, end, children;
    std::string key;
};

// Offsets count from the start of bytes, so begin must be a multiple of 4 for the padding to come
// out right. For the root, 6 header bytes and a 32-byte key end at 38, padded to 40; the 52-byte
// value puts the children at 92.
VersionNode ReadNode(const std::vector<uint8_t>& bytes, size_t begin, size_t valueUnit) {
    ResourceReader in(bytes);
    in.Seek(begin);
    const uint16_t length = in.Word();
    const uint16_t valueLength = in.Word();
    const uint16_t type = in.Word();
    VersionNode node{begin, begin + length, 0, in.Text()};
    in.AlignTo4();
    // Text nodes (type 1) count their value in UTF-16 units, hence the doubling; for other types
    // the caller chooses the unit.
    in.Seek(in.Offset() + valueLength * (type == 1 ? 2 : valueUnit));
    in.AlignTo4();
    node.children = in.Offset();
    return node;
}

TEST_F(VersionResource, StringKeysInTheirOrder) {
    ProgramResources program;
    ASSERT_TRUE(program.Loaded());
    const std::vector<uint8_t> bytes = program.Bytes(RT_VERSION, MAKEINTRESOURCEA(1));
    const VersionNode root = ReadNode(bytes, 0, 1);
    ASSERT_EQ(root.key, "VS_VERSION_INFO");
    const VersionNode fileInfo = ReadNode(bytes, root.children, 1);
    ASSERT_EQ(fileInfo.key, "StringFileInfo");
    const VersionNode table = ReadNode(bytes, fileInfo.children, 1);
    ASSERT_EQ(table.key, "040904B0");

    std::vector<std::string> keys;
    // A node of length 0 would leave the position unchanged, so the cap of 20 keys ends the loop
    // and the comparison then fails.
    for (size_t at = table.children; at < table.end && keys.size() < 20;) {
        const VersionNode entry = ReadNode(bytes, at, 2);
        keys.push_back(entry.key);
        // A node's length leaves out the padding before its next sibling: an end at 150 moves on
        // to 152.
        at = (entry.end + 3) & ~size_t{3};
    }
    std::vector<std::string> expected;
    for (const VersionString& entry : kStrings)
        expected.push_back(entry.key);
    EXPECT_EQ(keys, expected);
}

} // namespace
