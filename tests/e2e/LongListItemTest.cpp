// Other programs read the panel's lists: screen readers, automation and test tools, some of them
// through the ANSI messages. Under Wine a long item read from another program ended the panel:
// the framework had made the Unicode list an ANSI window, so every such read (Wine carries it
// to the panel in its Unicode form) was converted to ANSI and back inside the panel through
// fixed-size buffers; it hung on 600 characters and crashed on 4 000. The panel lives through
// reads of every length, in either form, and answers each item whole.
#include "PanelDriver.h"
#include "Waiting.h"
#include "SimDriver.h"
#include "ProgramPath.h"
#include "TestFiles.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const size_t kItemLengths[] = {500, 600, 4000, 300000};
constexpr DWORD kReadTimeoutMs = 10000;
constexpr size_t kGuardBytes = 64;
constexpr char kGuardByte = '\x5A';

// An item of exactly that length, distinct from the others from its first characters on.
std::string ItemText(size_t length) {
    std::string text = "Item of " + std::to_string(length) + " ";
    for (size_t i = text.size(); i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text.substr(0, length);
}

std::string Utf16Bytes(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

struct ItemRead {
    LRESULT length = CB_ERR;
    LRESULT copied = CB_ERR;
    std::vector<char> buffer;
};

// As a reader does: the length first, then the text into a buffer that holds it. The buffer
// also has room for twice the length, the Unicode form that Wine hands an ANSI reader in
// another process, and guard bytes after that.
ItemRead Read(HWND list, int index, bool unicode) {
    const auto send = unicode ? &SendMessageTimeoutW : &SendMessageTimeoutA;
    ItemRead read;
    DWORD_PTR answer = 0;
    if (send(list, CB_GETLBTEXTLEN, index, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kReadTimeoutMs,
             &answer))
        read.length = static_cast<LRESULT>(answer);
    if (read.length < 0)
        return read;
    read.buffer.assign(2 * (static_cast<size_t>(read.length) + 1) + kGuardBytes, kGuardByte);
    if (send(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(read.buffer.data()),
             SMTO_NORMAL | SMTO_ABORTIFHUNG, kReadTimeoutMs, &answer))
        read.copied = static_cast<LRESULT>(answer);
    return read;
}

bool Holds(const ItemRead& read, const std::string& bytes) {
    return read.buffer.size() >= bytes.size() &&
           std::memcmp(read.buffer.data(), bytes.data(), bytes.size()) == 0;
}

bool GuardIntact(const ItemRead& read) {
    for (size_t i = read.buffer.size() - kGuardBytes; i < read.buffer.size(); ++i)
        if (read.buffer[i] != kGuardByte)
            return false;
    return true;
}

struct ReadForm {
    const char* name;
    bool unicode;
};

class LongListItems : public ::testing::TestWithParam<ReadForm> {
protected:
    void SetUp() override {
        const std::wstring playList = TestFilePath(L"long_list_items.txt");
        std::string lines;
        for (size_t length : kItemLengths)
            lines += "C:\\track.mp3|" + ItemText(length) + "||60\n";
        ASSERT_TRUE(WriteWholeFile(playList, lines));
        ASSERT_TRUE(sim_.Start(L"--hidden --playlist \"" + playList + L"\""));
        ASSERT_TRUE(panel_.Start());
        ASSERT_TRUE(WaitUntil([&] { return panel_.ItemCount(IDC_TRACKS) == 4; }))
            << "the track list holds " << panel_.ItemCount(IDC_TRACKS) << " items";
    }
    void TearDown() override {
        panel_.Process().Kill();
        sim_.Process().Kill();
    }

    SimDriver sim_;
    PanelDriver panel_;
};

TEST_P(LongListItems, PanelLivesAndAnswersEveryItemWhole) {
    const bool unicode = GetParam().unicode;
    for (int index = 0; index < 4; ++index) {
        const std::string expected = ItemText(kItemLengths[index]);
        const ItemRead read = Read(panel_.Control(IDC_TRACKS), index, unicode);
        ASSERT_TRUE(panel_.Process().Running()) << "item of " << expected.size();
        EXPECT_EQ(read.length, static_cast<LRESULT>(expected.size()));
        EXPECT_EQ(read.copied, static_cast<LRESULT>(expected.size()));
        const std::string unicodeForm = Utf16Bytes(expected + '\0');
        if (unicode)
            EXPECT_TRUE(Holds(read, unicodeForm)) << "item of " << expected.size();
        else
            EXPECT_TRUE(Holds(read, expected + '\0') || Holds(read, unicodeForm))
                << "item of " << expected.size();
        EXPECT_TRUE(GuardIntact(read)) << "item of " << expected.size();
        EXPECT_EQ(panel_.ItemCount(IDC_TRACKS), 4) << "the panel answers after the read";
    }
}

INSTANTIATE_TEST_SUITE_P(ReadFromAnotherProgram, LongListItems,
                         ::testing::Values(ReadForm{"Ansi", false}, ReadForm{"Unicode", true}),
                         [](const ::testing::TestParamInfo<ReadForm>& info) {
                             return info.param.name;
                         });

} // namespace
