// The list-initialisation data byte for byte, and the two images of the icon.
#include <gtest/gtest.h>
#include <cstring>
#include "PlayerFacts.h"
#include "ProgramResources.h"
#include "resource.h"

namespace {

// One line of a combo box: the control id of the list it goes into, and its text.
struct ListItem {
    uint16_t list;
    const char* text;
};

// The lists show the names every program gives the modes, in the player's order.
std::vector<ListItem> ExpectedListItems() {
    // Repeat modes come before random modes. The byte comparison depends on this order as well as
    // on the order within each list.
    std::vector<ListItem> items;
    for (const char* name : PlayerFacts::kRepeatModeNames)
        items.push_back({IDC_REPEAT, name});
    for (const char* name : PlayerFacts::kRandomModeNames)
        items.push_back({IDC_RANDOM, name});
    return items;
}

// Writes the lowest byte first: 0x0403 with width 2 becomes 03 04. The width may be at most 4, the
// size of the value.
void AppendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// {WORD list id, WORD 0x0403, DWORD length with NUL, text with NUL} per item, then a zero id.
std::vector<uint8_t> ExpectedListData() {
    std::vector<uint8_t> out;
    for (const ListItem& item : ExpectedListItems()) {
        // The NUL counts towards the length and is copied along with the text, so "Off" would give
        // length 4 and four text bytes.
        const uint32_t length = static_cast<uint32_t>(std::strlen(item.text) + 1);
        AppendLittleEndian(out, item.list, 2);
        AppendLittleEndian(out, 0x0403, 2);
        AppendLittleEndian(out, length, 4);
        out.insert(out.end(), item.text, item.text + length);
    }
    AppendLittleEndian(out, 0, 2);
    return out;
}

// The expected bytes are built from the shared mode names, so the fixed size also catches a change
// of length in those names. Six records have 48 bytes of headers and the closing id takes 2, which
// leaves 58 for the texts with their NULs.
TEST(ProgramResourcesListData, SixRecordsOf108BytesInOrder) {
    ProgramResources program;
    ASSERT_TRUE(program.Loaded()) << ProgramPath("QuaveraControl.exe");
    const std::vector<uint8_t> bytes =
        program.Bytes(MAKEINTRESOURCEA(RT_DLGINIT_DATA), MAKEINTRESOURCEA(IDD_CONTROL_DIALOG));
    EXPECT_EQ(bytes.size(), 108u);
    EXPECT_EQ(bytes, ExpectedListData());
}

// The standard 16-colour palette as stored in a bitmap: blue, green, red, 0.
const uint32_t kStandardPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Bitmap rows are padded to whole 32-bit units. 16 pixels at 4 bits are 64 bits, or 8 bytes; at 1
// bit they are 16 bits, still padded to 4 bytes.
size_t RowBytes(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Checks one image: header, 16 palette entries of 4 bytes, colour rows, then mask rows. A fatal
// failure leaves only this function, so the caller still goes on to the other size.
void CheckIconImage(const std::vector<uint8_t>& image, int size) {
    ResourceReader in(image);
    EXPECT_EQ(in.Dword(), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(in.Dword(), static_cast<uint32_t>(size));
    EXPECT_EQ(in.Dword(), static_cast<uint32_t>(2 * size)); // colours and mask
    EXPECT_EQ(in.Word(), 1);                                // planes
    EXPECT_EQ(in.Word(), 4);                                // bits per pixel
    // Only the first 16 bytes of the header have been read; the palette starts right after its 40
    // bytes.
    in.Seek(40);
    for (uint32_t colour : kStandardPalette)
        EXPECT_EQ(in.Dword(), colour);
    const size_t colours = RowBytes(size, 4) * size;
    const size_t mask = RowBytes(size, 1) * size;
    // 40 + 64 + 512 + 128 = 744 bytes for size 32, and 40 + 64 + 128 + 64 = 296 for size 16. This
    // must be fatal, because the iterator below would run past the end of a shorter image.
    ASSERT_EQ(image.size(), 40 + 64 + colours + mask);
    const auto maskBegin = image.begin() + 40 + 64 + colours;
    EXPECT_TRUE(std::any_of(maskBegin, image.end(), [](uint8_t b) { return b != 0; }))
        << "no transparent pixel";
    EXPECT_TRUE(std::any_of(maskBegin, image.end(), [](uint8_t b) { return b != 0xFF; }))
        << "no opaque pixel";
}

TEST(ProgramResourcesIcon, TwoSixteenColourImagesWithMasks) {
    ProgramResources program;
    ASSERT_TRUE(program.Loaded()) << ProgramPath("QuaveraControl.exe");
    const std::vector<uint8_t> group =
        program.Bytes(RT_GROUP_ICON, MAKEINTRESOURCEA(IDR_MAINFRAME));
    ResourceReader in(group);
    EXPECT_EQ(in.Word(), 0);
    EXPECT_EQ(in.Word(), 1); // icons
    // Fatal because the loop below reads exactly two entries.
    ASSERT_EQ(in.Word(), 2);
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(in.Byte(), size);
        EXPECT_EQ(in.Byte(), size);
        EXPECT_EQ(in.Byte(), 16); // colours
        in.Byte();
        EXPECT_EQ(in.Word(), 1); // planes
        EXPECT_EQ(in.Word(), 4); // bits per pixel
        const uint32_t bytes = in.Dword();
        // The entry ends with the number of the RT_ICON resource that holds the pixels, so each
        // image is fetched separately.
        const uint16_t imageId = in.Word();
        const std::vector<uint8_t> image = program.Bytes(RT_ICON, MAKEINTRESOURCEA(imageId));
        EXPECT_EQ(image.size(), bytes);
        CheckIconImage(image, size);
    }
    EXPECT_FALSE(in.Failed());
}

} // namespace
